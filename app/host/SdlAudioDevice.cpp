/*
 * Plays interleaved float stereo by pushing it into SDL's audio queue, whose depth decides what
 * Submit does with a block. Open starts the audio subsystem, queues a cushion of silence and only
 * then unpauses the device, so playback does not begin on an empty queue. The destructor closes
 * the device before it gives the subsystem back.
 */
#include "app/host/SdlAudioDevice.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace ll {

namespace {
constexpr int kChannels = 2;
constexpr std::size_t kBytesPerFrame = sizeof(float) * kChannels;

std::size_t FramesIn(float seconds, int sampleRate) {
  return static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("No sound: audio is not available (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  wanted.samples = 512;
  wanted.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec obtained{};
  // The mixer makes float stereo at our rate; SDL converts to whatever the card wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    Log::Info(std::string("No sound: no audio device could be opened (") + SDL_GetError() + ")");
    // No object exists yet whose destructor would do this, so the successful init is balanced by
    // hand.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> result(new SdlAudioDevice(device, obtained.freq));
  result->QueueSilence(FramesIn(kTargetSeconds, result->sampleRate_));
  SDL_PauseAudioDevice(device, 0);
  return result;
}

SdlAudioDevice::~SdlAudioDevice() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::QueueSilence(std::size_t frames) {
  const std::vector<float> silence(frames * kChannels, 0.0f);
  SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
}

void SdlAudioDevice::Submit(std::span<const float> stereoInterleaved) {
  const std::size_t queued = queuedFrames();
  // At 48000 frames/s the limit is 4800 frames: with 4801 queued the whole block is dropped, with
  // 4800 it still goes in.
  if (queued > FramesIn(kMaxSeconds, sampleRate_)) return;
  // Ran dry (a long frame, a window drag): rebuild the cushion before the new block.
  if (queued == 0) QueueSilence(FramesIn(kTargetSeconds, sampleRate_));
  SDL_QueueAudio(device_, stereoInterleaved.data(), static_cast<Uint32>(stereoInterleaved.size_bytes()));
}

// SDL counts bytes, and a stereo float frame takes 8 of them, so 19200 queued bytes are 2400
// frames.
std::size_t SdlAudioDevice::queuedFrames() const { return SDL_GetQueuedAudioSize(device_) / kBytesPerFrame; }

}  // namespace ll
