/*
 * Fills clips with 16-bit samples by two routes. Create converts a finished float buffer before
 * anyone else holds the clip, while CreateBaked stores only a recipe that StepLocked runs one step
 * per call. On both routes non-finite samples are silenced before conversion, and ready_ is set
 * last. Its release store pairs with the acquire load in ready(), so a thread that sees true may
 * read the samples without bakeMutex_.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace ll {
namespace {

bool IsPlayableFormat(const std::string& name, int sampleRate, int channels) {
  if (channels != 1 && channels != 2) {
    Log::Error("Audio clip \"" + name + "\" has " + std::to_string(channels) +
               " channels; only mono and stereo clips are played");
    return false;
  }
  if (sampleRate <= 0) {
    Log::Error("Audio clip \"" + name + "\" has the sample rate " + std::to_string(sampleRate) + "; it is not played");
    return false;
  }
  return true;
}

// To the log, or to `problem` for a caller off the main thread.
void Report(std::string* problem, const std::string& text) {
  if (!problem) {
    Log::Error(text);
    return;
  }
  // Problems are joined by newlines, so one string can carry both a wrong length and silenced
  // samples from the same step.
  if (!problem->empty()) *problem += '\n';
  *problem += text;
}

// One NaN would poison the whole mix (and every later block through the limiter), so it is
// silenced here once rather than checked on every mixed frame.
void SilenceNonFinite(const std::string& name, std::vector<float>& samples, std::string* problem = nullptr) {
  std::size_t silenced = 0;
  for (float& sample : samples) {
    if (!std::isfinite(sample)) {
      sample = 0.0f;
      ++silenced;
    }
  }
  if (silenced != 0) {
    Report(problem, "Audio clip \"" + name + "\" has " + std::to_string(silenced) +
                        " samples that are not numbers; they are played as silence");
  }
}

// Half the size of the floats they are made as.
std::vector<std::int16_t> Stored(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) { return AudioClip::ToPcm(s); });
  return pcm;
}

}  // namespace

std::int16_t AudioClip::ToPcm(float sample) {
  const float scaled = std::clamp(sample * kFullScale, -kFullScale, kFullScale - 1.0f);
  return static_cast<std::int16_t>(std::lrint(scaled));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> interleavedSamples) {
  if (!IsPlayableFormat(name, sampleRate, channels)) return nullptr;
  // Always 0 for mono. Seven stereo samples leave 1 over, so six are kept and make three frames.
  const std::size_t dangling = interleavedSamples.size() % static_cast<std::size_t>(channels);
  if (dangling != 0) {
    Log::Error("Audio clip \"" + name + "\" ends in half a stereo frame; the last sample is dropped");
    interleavedSamples.resize(interleavedSamples.size() - dangling);
  }
  SilenceNonFinite(name, interleavedSamples);
  const std::size_t frames = interleavedSamples.size() / static_cast<std::size_t>(channels);
  // The name is moved only here because the checks above still quote it in their messages.
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), sampleRate, channels, frames));
  clip->samples_ = Stored(interleavedSamples);
  clip->ready_.store(true, std::memory_order_release);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateBaked(std::string name, int sampleRate, int channels,
                                                  std::size_t frameCount, std::unique_ptr<Recipe> recipe) {
  if (!recipe) {
    Log::Error("Audio clip \"" + name + "\" has no recipe to bake; it is not played");
    return nullptr;
  }
  if (!IsPlayableFormat(name, sampleRate, channels)) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), sampleRate, channels, frameCount));
  clip->recipe_ = std::move(recipe);
  return clip;
}

bool AudioClip::StepLocked(std::string* problem) const {
  // Asked again under the lock: another thread may have finished while this one waited, and
  // recipe_ is then null.
  if (ready()) return true;
  bakeStepsRun_.fetch_add(1, std::memory_order_relaxed);
  if (!recipe_->Step()) return false;
  std::vector<float> made = recipe_->TakeSamples();
  recipe_.reset();
  // Counted in samples, not frames: 100 stereo frames promise 200.
  const std::size_t promised = frameCount_ * static_cast<std::size_t>(channels_);
  if (made.size() != promised) {
    // Everything already timed by the clip's length must hold, so the length wins.
    Report(problem, "Audio clip \"" + name_ + "\" was baked with " + std::to_string(made.size()) +
                        " samples instead of " + std::to_string(promised) +
                        "; it is cut or padded with silence to its length");
    made.resize(promised, 0.0f);
  }
  SilenceNonFinite(name_, made, problem);
  samples_ = Stored(made);
  ready_.store(true, std::memory_order_release);
  return true;
}

bool AudioClip::BakeStep(std::string* problem) const {
  if (ready()) return true;
  const std::lock_guard lock(bakeMutex_);
  return StepLocked(problem);
}

// Holds the lock for the whole loop, so a BakeStep on another thread waits until the clip is
// complete and then returns true at once.
void AudioClip::Bake() const {
  if (ready()) return;
  const std::lock_guard lock(bakeMutex_);
  while (!StepLocked(nullptr)) {}
}

// The span points into the clip and stays valid as long as the clip lives, since samples_ is not
// reassigned once ready.
std::span<const std::int16_t> AudioClip::samples() const {
  Bake();
  return samples_;
}

}  // namespace ll
