/*
 * Accepts blocks and keeps only a count of their frames, at a sample rate the constructor forces
 * to be positive.
 */
#include "engine/audio/NullAudioDevice.h"

#include <string>

#include "engine/core/Log.h"

namespace ll {

NullAudioDevice::NullAudioDevice(int sampleRate, bool mixes) : sampleRate_(sampleRate), mixes_(mixes) {
  if (sampleRate_ <= 0) {
    Log::Error("Null audio device asked for " + std::to_string(sampleRate) + " frames/s; using " +
               std::to_string(kDefaultSampleRate));
    sampleRate_ = kDefaultSampleRate;
  }
}

void NullAudioDevice::Submit(std::span<const float> stereoInterleaved) {
  // Two samples make one frame: 1600 samples count as 800.
  discardedFrames_ += stereoInterleaved.size() / 2;
}

}  // namespace ll
