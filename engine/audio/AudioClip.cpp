#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/core/Log.h"

namespace ll {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> interleavedSamples) {
  if (channels != 1 && channels != 2) {
    Log::Error("Audio clip \"" + name + "\" has " + std::to_string(channels) +
               " channels; only mono and stereo clips are played");
    return nullptr;
  }
  if (sampleRate <= 0) {
    Log::Error("Audio clip \"" + name + "\" has the sample rate " + std::to_string(sampleRate) +
               "; it is not played");
    return nullptr;
  }
  const std::size_t dangling = interleavedSamples.size() % static_cast<std::size_t>(channels);
  if (dangling != 0) {
    Log::Error("Audio clip \"" + name + "\" ends in half a stereo frame; the last sample is dropped");
    interleavedSamples.resize(interleavedSamples.size() - dangling);
  }
  // One NaN would poison the whole mix (and every later block through the limiter), so it is
  // silenced here once rather than checked on every mixed frame.
  std::size_t silenced = 0;
  for (float& sample : interleavedSamples) {
    if (!std::isfinite(sample)) {
      sample = 0.0f;
      ++silenced;
    }
  }
  if (silenced != 0) {
    Log::Error("Audio clip \"" + name + "\" has " + std::to_string(silenced) +
               " samples that are not numbers; they are played as silence");
  }
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), sampleRate, channels, std::move(interleavedSamples)));
}

}  // namespace ll
