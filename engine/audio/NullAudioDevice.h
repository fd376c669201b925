#pragma once
#include <cstdint>

#include "engine/audio/AudioDevice.h"

namespace ll {

// The device of headless runs and tests: it throws every block away at once, so nothing ever
// queues and playback advances with the frames exactly as it does on a real sound card.
class NullAudioDevice final : public AudioDevice {
 public:
  static constexpr int kDefaultSampleRate = 48000;  // frames/s

  explicit NullAudioDevice(int sampleRate = kDefaultSampleRate);

  int sampleRate() const override { return sampleRate_; }
  void Submit(std::span<const float> stereoInterleaved) override;
  std::size_t queuedFrames() const override { return 0; }

  // Frames discarded so far; tells a headless run how much sound it would have played.
  std::uint64_t discardedFrames() const { return discardedFrames_; }

 private:
  int sampleRate_;
  std::uint64_t discardedFrames_ = 0;
};

}  // namespace ll
