#pragma once
#include <memory>

namespace ll {
class AudioClip;
}

namespace ll::game {

// The game's sounds, synthesised once at start-up (no audio file ships with the game).
struct SoundBank {
  std::shared_ptr<AudioClip> menuMusic;  // a relaxed loop for the main menu
  std::shared_ptr<AudioClip> raceMusic;  // a driving loop for the race
  std::shared_ptr<AudioClip> endTrack;   // a bright fanfare loop after the finish
  std::shared_ptr<AudioClip> click;      // a short button tick
  std::shared_ptr<AudioClip> boost;      // a rising whoosh for boosters and obstacles

  static const SoundBank& Get();
};

}  // namespace ll::game
