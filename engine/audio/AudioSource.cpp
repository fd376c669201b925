/*
 * Reads a clip at a fractional position and adds it to the mixer's stereo block, with the gain
 * ramped from block to block. OnEnable registers the source with the mixer and OnDisable takes it
 * out again. In between, MixInto or SkipAhead moves position_ on at the same rate, so timing does
 * not depend on whether samples are produced. Both do nothing unless the source is playing and
 * unpaused, and both end a one-shot through ReachEnd. blockStartGain_ carries the gain from one
 * block into the next.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ll {

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // position_ counts frames of the old clip, so it is reset before the new one arrives.
  Stop();
  clip_ = std::move(clip);
  // The missing-clip error is logged once per setClip, however often Play is called.
  reportedMissingClip_ = false;
}

void AudioSource::setVolume(float volume) {
  // std::clamp lets NaN through, since every comparison with it is false, and the gain would then
  // spoil the mix.
  if (std::isnan(volume)) {
    Log::Error("Audio source on \"" + gameObject().name() +
               "\" was given a volume that is not a number; the volume is unchanged");
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setPitch(float pitch) {
  if (std::isnan(pitch)) {
    Log::Error("Audio source on \"" + gameObject().name() +
               "\" was given a pitch that is not a number; the pitch is unchanged");
    return;
  }
  // The lower bound is above zero, so playback cannot stand still or run backwards.
  pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::Play() {
  if (!clip_) {
    if (!reportedMissingClip_) {
      Log::Error("Audio source on \"" + gameObject().name() + "\" has no clip to play");
      reportedMissingClip_ = true;
    }
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Error("Audio source on \"" + gameObject().name() + "\" is inactive and cannot play \"" + clip_->name() + "\"");
    return;
  }
  playing_ = true;
  paused_ = false;
  position_ = 0.0;
  clipWasLate_ = false;
  lateFade_ = 1.0f;
  // A fresh start has nothing to ramp from; only changes while playing glide.
  blockStartGain_ = audibleVolume();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0.0;
}

void AudioSource::Pause() {
  // While paused, position_ keeps its value, so UnPause resumes at the same frame.
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

float AudioSource::audibleVolume() const {
  const Engine* engine = Engine::CurrentOrNull();
  // FindSystem, unlike GetOrAddSystem, does not create a mixer just to answer a query; without one
  // the group gain counts as 1.
  const AudioMixer* mixer = engine ? engine->FindSystem<AudioMixer>() : nullptr;
  return volume_ * (mixer ? mixer->groupGain(group) : 1.0f);
}

float AudioSource::time() const {
  if (!clip_ || !playing_) return 0.0f;
  return static_cast<float>(position_ / clip_->sampleRate());
}

void AudioSource::OnEnable() {
  // Registering first creates the mixer if needed, so that Play finds it when it reads the group
  // gain.
  Engine::Current().GetOrAddSystem<AudioMixer>().Add(*this);
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // Looks up without asserting or creating, so disabling also works when no engine or mixer is
  // left.
  if (Engine* engine = Engine::CurrentOrNull()) {
    if (AudioMixer* mixer = engine->FindSystem<AudioMixer>()) mixer->Remove(*this);
  }
}

void AudioSource::ReachEnd() { Stop(); }

// A late one-shot keeps clipWasLate_ set and so stays silent until the next Play. A late loop
// clears it, so the fade is started once and not again on each block.
bool AudioSource::Audible(const AudioClip& clip) {
  if (!clip.ready()) {
    clipWasLate_ = true;
    return false;
  }
  if (!clipWasLate_) return true;
  if (!loop) return false;
  clipWasLate_ = false;
  lateFade_ = 0.0f;
  blockStartGain_ = 0.0f;
  return true;
}

void AudioSource::MixInto(std::span<float> stereoOut, int outputRate, float groupGain) {
  if (!isPlaying() || !clip_) return;
  const AudioClip& clip = *clip_;
  const std::size_t frames = clip.frameCount();
  const std::size_t outFrames = stereoOut.size() / 2;
  if (frames == 0 || outFrames == 0) {
    // An empty clip ends even when looping, because wrapping by a length of zero would give NaN.
    if (frames == 0) ReachEnd();
    return;
  }
  // Playback moves on frame by frame whether or not the block is heard, so that a clip still
  // being baked keeps the same time as one that is there.
  const bool audible = Audible(clip);
  // Runs after Audible, so the block in which a late loop arrives already rises from zero. With
  // 480-frame blocks at 48000 Hz each adds 480 / 24000 = 0.02, about 50 blocks in all.
  if (lateFade_ < 1.0f) {
    lateFade_ = std::min(1.0f, lateFade_ + static_cast<float>(outFrames) / (kLateClipFadeSeconds * outputRate));
  }
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 into 48000 Hz output gives 0.91875.
  const double step = static_cast<double>(pitch_) * clip.sampleRate() / outputRate;
  const bool stereo = clip.channels() == 2;
  // Volume changes (fades) glide across the block instead of jumping at its edge, which clicks.
  const float gainFrom = blockStartGain_;
  const float heard = volume_ * groupGain;
  const float gainTo = heard * lateFade_;
  const float gainStep = (gainTo - gainFrom) / static_cast<float>(outFrames);
  const auto lastFrame = static_cast<double>(frames);

  for (std::size_t i = 0; i < outFrames; ++i) {
    if (position_ >= lastFrame) {
      if (!loop) {
        ReachEnd();
        break;
      }
      // fmod keeps the overshoot, so the loop stays in time: 1000.5 in a clip of 1000 frames
      // becomes 0.5. It also copes with a step longer than the clip.
      position_ = std::fmod(position_, lastFrame);
    }
    if (audible) {
      LL_ASSERT(position_ >= 0.0 && position_ < lastFrame, "playback read outside its clip");
      const auto index = static_cast<std::size_t>(position_);
      const auto fraction = static_cast<float>(position_ - static_cast<double>(index));
      std::size_t next = index + 1;
      // The last frame blends into the first in a loop; a one-shot holds it, which avoids reading
      // past the end.
      if (next >= frames) next = loop ? 0 : index;
      // Using i + 1 makes the last output frame land on gainTo, where the next block begins: from
      // 0 to 1 over four frames gives 0.25, 0.5, 0.75, 1.
      const float gain = gainFrom + gainStep * static_cast<float>(i + 1);
      const float left = std::lerp(clip.Sample(index, 0), clip.Sample(next, 0), fraction);
      const float right = stereo ? std::lerp(clip.Sample(index, 1), clip.Sample(next, 1), fraction) : left;
      stereoOut[2 * i] += left * gain;
      stereoOut[2 * i + 1] += right * gain;
    }
    position_ += step;
  }
  blockStartGain_ = audible ? gainTo : heard;
  // A one-shot that has just played its last frame is over now, not a frame later.
  if (playing_ && !loop && position_ >= lastFrame) ReachEnd();
  // Wrapping here as well keeps time() below the clip's length between blocks.
  if (playing_ && loop && position_ >= lastFrame) position_ = std::fmod(position_, lastFrame);
}

void AudioSource::SkipAhead(std::size_t outFrames, int outputRate, float groupGain) {
  if (!isPlaying() || !clip_) return;
  const std::size_t frames = clip_->frameCount();
  if (frames == 0) {
    ReachEnd();
    return;
  }
  const double step = static_cast<double>(pitch_) * clip_->sampleRate() / outputRate;
  position_ += step * static_cast<double>(outFrames);
  // If MixInto takes over next, its ramp starts from the current gain and not from an outdated
  // one.
  blockStartGain_ = volume_ * groupGain;
  const auto lastFrame = static_cast<double>(frames);
  if (position_ < lastFrame) return;
  if (loop) {
    position_ = std::fmod(position_, lastFrame);
  } else {
    ReachEnd();
  }
}

}  // namespace ll
