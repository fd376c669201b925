#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ll {
class AudioSource;
}

namespace ll::game {

// Plays the scene's five sounds and fades the race music into the end track.
class SoundManager : public Behaviour {
 public:
  // The live one of this thread's game: handles resolve per thread (see ObjectRegistry).
  static inline constinit thread_local Ref<SoundManager> Instance;

  // By index: 0 menu music, 1 race music, 2 end track, 3 click, 4 boost (scene-set).
  std::vector<Ref<AudioSource>> audioSource;

  void Awake() override;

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
  AudioSource* Source(std::size_t index) const;
  void Play(std::size_t index);
};

}  // namespace ll::game
