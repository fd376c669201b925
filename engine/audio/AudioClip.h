#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace ll {

// A sound held in memory: interleaved 16-bit PCM samples, mono or stereo, shared by every source
// playing it. Samples are made as floats and stored at half their size, all the resolution a
// sound card plays; they read back as floats in -1..1 (full scale is 32768, so every multiple of
// 1/32768 in range reads back exactly, and a louder sample is clipped to the range). A clip is
// either made from samples at once or baked later from a recipe: its length is known from the
// start, so playback, and everything timed by it, runs the same before, during and after the
// baking, and nothing is made for a run that never hears it. Once there, the samples never change.
class AudioClip {
 public:
  // How a baked clip's samples are made, in small steps: each should take well under a
  // millisecond, so that a frame can bake a slice of sound and still be on time.
  class Recipe {
   public:
    virtual ~Recipe() = default;
    // Does the next share of the work; true once the samples are complete.
    virtual bool Step() = 0;
    // The finished interleaved samples; asked once, after Step returned true.
    virtual std::vector<float> TakeSamples() = 0;
  };

  // Validates the samples; bad input logs one error and yields a clip that still plays safely
  // (a dangling half frame dropped, non-finite samples silenced) or null when nothing can be
  // made of it (a channel count other than 1 or 2, a sample rate that is not positive).
  static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                           std::vector<float> interleavedSamples);
  // A clip of `frameCount` frames whose samples `recipe` makes when asked (Bake, BakeStep, or
  // samples()). The same checks as Create, and a recipe that makes more or fewer frames than
  // promised is cut or padded with silence to the promised length (one error). Null for a
  // missing recipe or a bad format.
  static std::shared_ptr<AudioClip> CreateBaked(std::string name, int sampleRate, int channels, std::size_t frameCount,
                                                std::unique_ptr<Recipe> recipe);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }  // frames/s
  int channels() const { return channels_; }      // 1 or 2
  std::size_t frameCount() const { return frameCount_; }
  float length() const { return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_); }  // s

  // The samples are there to be read. Safe to ask from any thread.
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Makes whatever is left of the samples now. Thread-safe: a second caller waits for the first.
  void Bake() const;
  // Makes one step's share of the samples; true once they are ready. Thread-safe. A recipe's
  // fault is logged, or appended to `problem` when given (the log is for the main thread only).
  bool BakeStep(std::string* problem = nullptr) const;
  // Recipe steps run so far by every clip in the process: how a run shows it made no sound.
  static std::uint64_t bakeStepsRun() { return bakeStepsRun_.load(std::memory_order_relaxed); }

  static constexpr float kFullScale = 32768.0f;  // a stored sample of this size would read 1.0
  // The stored sample for a float one: rounded to the nearest step and clipped to the range.
  static std::int16_t ToPcm(float sample);
  static float FromPcm(std::int16_t sample) { return static_cast<float>(sample) * (1.0f / kFullScale); }

  // Bakes the clip first if it is not ready: whoever reads the samples gets them, as stored.
  std::span<const std::int16_t> samples() const;
  // Sample of `channel` at frame `frame` (must be below frameCount(), and the clip ready()).
  float Sample(std::size_t frame, int channel) const {
    return FromPcm(samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)]);
  }

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::size_t frameCount)
      : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frameCount_(frameCount) {}

  // Holds `bakeMutex_`.
  bool StepLocked(std::string* problem) const;

  std::string name_;
  int sampleRate_;
  int channels_;
  std::size_t frameCount_;
  // Written once, before `ready_` turns true, and never again; read only after it has.
  mutable std::vector<std::int16_t> samples_;
  mutable std::unique_ptr<Recipe> recipe_;
  mutable std::mutex bakeMutex_;
  mutable std::atomic<bool> ready_{false};
  static inline std::atomic<std::uint64_t> bakeStepsRun_{0};
};

}  // namespace ll
