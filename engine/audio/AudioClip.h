#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ll {

// A sound held in memory: interleaved float samples, mono or stereo. The game synthesises its
// clips at start-up, so a clip is immutable once created and shared by every source playing it.
class AudioClip {
 public:
  // Validates the samples; bad input logs one error and yields a clip that still plays safely
  // (a dangling half frame dropped, non-finite samples silenced) or null when nothing can be
  // made of it (a channel count other than 1 or 2, a sample rate that is not positive).
  static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                           std::vector<float> interleavedSamples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }  // frames/s
  int channels() const { return channels_; }      // 1 or 2
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  float length() const { return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_); }  // s
  std::span<const float> samples() const { return samples_; }

  // Sample of `channel` at frame `frame` (must be below frameCount()).
  float Sample(std::size_t frame, int channel) const {
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
  }

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
      : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace ll
