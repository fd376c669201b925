#pragma once
#include <memory>

namespace ll {
class AudioClip;
}

namespace ll::game {

// The game's sounds, synthesised (no audio file ships with the game). Getting the bank is cheap:
// each clip knows its length at once and is baked only when something asks for its samples, a
// mixer that plays them or a test that reads them.
struct SoundBank {
  std::shared_ptr<AudioClip> menuMusic;  // a relaxed loop for the main menu
  std::shared_ptr<AudioClip> raceMusic;  // a driving loop for the race
  std::shared_ptr<AudioClip> endTrack;   // a bright fanfare loop after the finish
  std::shared_ptr<AudioClip> click;      // a short button tick
  std::shared_ptr<AudioClip> boost;      // a rising whoosh for boosters and obstacles

  // The process's bank, shared by every scene.
  static const SoundBank& Get();
  // A bank of its own, nothing baked yet.
  static SoundBank Make();
};

}  // namespace ll::game
