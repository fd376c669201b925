/*
 * Shared tools for the audio tests: a device that keeps what is submitted, clips with predictable
 * samples, and a fixture that ties both to the engine's mixer. A test picks a device, makes
 * sources, lets frames run and then reads the device.
 */
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {

// Keeps what the mixer submits so tests can look at the samples.
class RecordingAudioDevice final : public AudioDevice {
 public:
  explicit RecordingAudioDevice(int rate) : rate_(rate) {}
  int sampleRate() const override { return rate_; }
  // A span does not own its samples, so they are copied: received grows over the whole test, while
  // lastBlock is replaced each time.
  void Submit(std::span<const float> block) override {
    received.insert(received.end(), block.begin(), block.end());
    lastBlock.assign(block.begin(), block.end());
    ++submits;
  }
  // The test sets this number freely to fake a backlog; submitting does not change it.
  std::size_t queuedFrames() const override { return pretendQueued; }

  std::vector<float> received;
  std::vector<float> lastBlock;
  int submits = 0;
  std::size_t pretendQueued = 0;

 private:
  int rate_;
};

inline std::shared_ptr<AudioClip> ConstantClip(float seconds, float value, int rate = 48000) {
  // The cast drops any fraction of a frame, so pick lengths that come to whole frames at the given
  // rate.
  return AudioClip::Create("constant", rate, 1, std::vector<float>(static_cast<std::size_t>(seconds * rate), value));
}

// Sample i climbs one stored step a frame (i / 32768, starting over past full scale), so any
// position can be read back exactly from what was mixed.
inline std::shared_ptr<AudioClip> RampClip(std::size_t frames, int rate = 48000) {
  constexpr std::size_t kSteps = 32768;
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i % kSteps) / static_cast<float>(kSteps);
  return AudioClip::Create("ramp", rate, 1, std::move(samples));
}

class AudioFixture : public SceneFixture {
 protected:
  // The first call adds the mixer to the engine, and later calls return that same one.
  AudioMixer& mixer() { return engine->GetOrAddSystem<AudioMixer>(); }

  RecordingAudioDevice& UseRecordingDevice(int rate) {
    auto device = std::make_unique<RecordingAudioDevice>(rate);
    // The reference is taken before ownership moves to the mixer. It is good only until another
    // device replaces this one.
    RecordingAudioDevice& ref = *device;
    mixer().SetDevice(std::move(device));
    return ref;
  }

  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false, std::string name = "speaker") {
    // The scope holds back waking until the return, so playOnAwake is already off by then and a
    // test's source stays silent until Play.
    Scene::BuildScope build(*scene);
    auto& source = scene->CreateGameObject(std::move(name)).AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.loop = loop;
    source.setClip(std::move(clip));
    return source;
  }
};

}  // namespace ll::test
