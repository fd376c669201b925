#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/ClipBaker.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace ll {

class AudioSource;

// Mixes every playing source into one stereo block per frame and hands it to the device. Runs in
// step 4 of the frame on the main thread; nothing is locked. Headless runs keep the null device,
// which discards the block, so playback positions advance the same with or without sound. Clips
// still to be baked are baked for a device that wants samples, never for one that does not.
class AudioMixer final : public EngineSystem {
 public:
  static constexpr float kMaxQueuedSeconds = 0.25f;  // s; beyond this backlog blocks are dropped
  static constexpr float kLimiterKnee = 0.8f;        // below this level the mix passes unchanged
  static constexpr float kGroupGlideSeconds = 0.2f;  // s of real time for a group gain from 1 to 0, or back

  AudioMixer();
  ~AudioMixer() override;

  // The desktop installs its sound card here; the default is a NullAudioDevice.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() const { return *device_; }
  // How clips still to be baked are made while the device plays: at once when first played
  // unless the app chooses slices of the frames or a worker thread.
  ClipBaker& clipBaker() { return baker_; }

  // Gain over the whole mix, 0..1; values outside are clamped.
  float masterVolume() const { return masterVolume_; }
  void setMasterVolume(float volume);

  // A group's gain over the volumes of its sources, 0..1 (values outside are clamped; one that
  // is not a number is refused with one error line). 1 until told otherwise.
  float groupGain(AudioGroup group) const { return groups_[Index(group)].gain; }
  // Glides the group's gain to `gain` at kGroupGlideSeconds of real time per full swing, frame by
  // frame: a cut would click, and a slowed or stopped game clock must not hold it up.
  void GlideGroupGain(AudioGroup group, float gain);
  // Sets it at once, with no glide: for a scene's start, before anything plays.
  void SetGroupGain(AudioGroup group, float gain);

  // Glides the group gains on and mixes the frame's worth of sound. Audio follows real time, so
  // a game that slows or stops its clock (time scale 0) keeps its music going.
  void Advance(float deltaTime) override;
  int order() const override { return 100; }

  // Mixes `seconds` × sampleRate frames (the fraction of a frame is carried to the next call),
  // advances every playing source by that much and submits the block.
  void Mix(float seconds);

  // The last block mixed, interleaved stereo after master volume and limiter.
  std::span<const float> lastBlock() const { return block_; }
  std::size_t sourceCount() const { return sources_.size(); }

  // Leaves quiet material untouched and bends louder sums smoothly toward ±1, so several loud
  // sources together saturate instead of clipping harshly.
  static float SoftLimit(float sample);

 private:
  friend class AudioSource;
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  // Hands the baker the clips of the sources that are not ready, those playing first.
  void ServeClipBaker();
  static std::size_t Index(AudioGroup group) { return static_cast<std::size_t>(group); }
  // False, with one error line, for a gain that is not a number.
  static bool IsGain(float gain);
  void GlideGroups(float seconds);

  struct GroupGain {
    float gain = 1.0f;
    float target = 1.0f;
  };

  std::unique_ptr<AudioDevice> device_;
  std::vector<Ref<AudioSource>> sources_;  // enabled sources, in the order they were enabled
  std::vector<float> block_;
  std::vector<std::shared_ptr<AudioClip>> pendingClips_;  // kept to spare an allocation a frame
  ClipBaker baker_;
  double carriedFrames_ = 0.0;  // fraction of a frame owed to the next block
  float masterVolume_ = 1.0f;
  std::array<GroupGain, kAudioGroupCount> groups_{};
};

}  // namespace ll
