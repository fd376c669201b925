#pragma once
#include <cstdint>

#include "engine/audio/AudioDevice.h"

namespace ll {

// The device of headless runs and tests: it throws every block away at once, so nothing ever
// queues and playback advances with the frames exactly as it does on a real sound card.
class NullAudioDevice final : public AudioDevice {
 public:
  static constexpr int kDefaultSampleRate = 48000;  // frames/s

  // `mixes` false: the mixer does not even build the blocks, it only advances playback (the
  // cheap choice of headless races, where nobody listens or inspects the samples).
  explicit NullAudioDevice(int sampleRate = kDefaultSampleRate, bool mixes = true);

  int sampleRate() const override { return sampleRate_; }
  void Submit(std::span<const float> stereoInterleaved) override;
  std::size_t queuedFrames() const override { return 0; }
  bool wantsSamples() const override { return mixes_; }

  // Frames discarded so far; tells a headless run how much sound it would have played.
  std::uint64_t discardedFrames() const { return discardedFrames_; }

 private:
  int sampleRate_;
  bool mixes_;
  std::uint64_t discardedFrames_ = 0;
};

}  // namespace ll
