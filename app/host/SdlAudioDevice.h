#pragma once
#include <SDL.h>

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace ll {

// The sound card through SDL's audio queue, fed from the main thread once per frame: no
// callback thread, nothing locked. It keeps about three frames of sound queued so a slow frame
// does not crackle, and trims the queue when it grows so sound stays in step with the picture.
class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;       // frames/s
  static constexpr float kTargetSeconds = 0.05f;  // s queued after an underrun (~3 frames at 60/s)
  static constexpr float kMaxSeconds = 0.1f;      // s; a deeper queue drops the newest block

  // Null, with one log line, when no audio device can be opened; the game then keeps its null
  // device and plays silently.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int sampleRate() const override { return sampleRate_; }
  void Submit(std::span<const float> stereoInterleaved) override;
  std::size_t queuedFrames() const override;

 private:
  SdlAudioDevice(SDL_AudioDeviceID device, int sampleRate) : device_(device), sampleRate_(sampleRate) {}
  void QueueSilence(std::size_t frames);

  SDL_AudioDeviceID device_;
  int sampleRate_;
};

}  // namespace ll
