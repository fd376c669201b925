#pragma once
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ll {
class AudioSource;
}

namespace ll::game {

// Plays the scene's five sounds and fades the race music into the end track. The player's music
// and sounds switches fade their sources out and in over `kSwitchFadeSeconds` of real time (an
// instant cut clicks), through each source's group gain, so they never fight the track fades.
class SoundManager : public Behaviour {
 public:
  // The live one of this thread's game: handles resolve per thread (see ObjectRegistry).
  static inline constinit thread_local Ref<SoundManager> Instance;

  static constexpr float kSwitchFadeSeconds = 0.2f;  // s from full to silent, and back
  static constexpr std::size_t kFirstEffect = 3;     // sources below this index are music

  // By index: 0 menu music, 1 race music, 2 end track, 3 click, 4 boost (scene-set).
  std::vector<Ref<AudioSource>> audioSource;

  void Awake() override;
  void Update() override;

  // The player's switches, faded.
  void SetMusicOn(bool on);
  void SetSoundsOn(bool on);
  // The same, at once: for a scene's start, before anything plays.
  void SnapSwitches(bool musicOn, bool soundsOn);

  void PlayBGMusicOne();
  void PlayerBGMusicTwo();
  void PlayEndSound();
  void PlayButtonPressedSound();
  void PlayBoostSound();

  // Fades `audio` out by 1 % of its volume per frame, then stops it.
  Routine LowerVolume(Ref<AudioSource> audio);
  // Starts `audio` and closes 1 % of the gap to full volume per frame.
  Routine IncreaseVolume(Ref<AudioSource> audio);

 private:
  // A group of sources under one switch, its gain gliding toward the switch's target.
  struct SwitchedGroup {
    std::size_t first = 0;
    std::size_t end = 0;  // one past the last source index
    float gain = 1.0f;
    float target = 1.0f;
  };

  AudioSource* Source(std::size_t index) const;
  void Play(std::size_t index);
  void Glide(SwitchedGroup& group, float seconds);
  void ApplyGain(const SwitchedGroup& group);

  SwitchedGroup music_{0, kFirstEffect};
  SwitchedGroup sounds_{kFirstEffect, std::numeric_limits<std::size_t>::max()};  // every effect
};

}  // namespace ll::game
