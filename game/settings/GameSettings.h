#pragma once
#include <array>
#include <cstddef>

#include "game/progress/SavedProgress.h"

namespace ll::game {

class SoundManager;

// The player's three switches. Each is saved as 1 (on) or 0 (off) under its own key.
enum class Setting { Music, Sounds, Vibration };
inline constexpr std::size_t kSettingCount = 3;

// What the game knows about one switch: where it is saved, what the window calls it and the name
// of its toggle there.
struct SettingInfo {
  Setting setting;
  const char* savedKey;
  const char* label;
  const char* toggleName;
};
// In the order the settings window lists them.
const std::array<SettingInfo, kSettingCount>& Settings();
const SettingInfo& InfoOf(Setting setting);

// Reads, saves and applies the switches. Every switch is on when nothing is saved, and when what
// is saved is neither 1 nor 0, so a damaged save never silences the game.
class GameSettings {
 public:
  // The saved switch, with the log line that says why it is not what the save holds (empty
  // when the save was used as it is, or nothing was saved).
  static SavedValue ReadSaved(Setting setting);
  // The saved switch, quietly.
  static bool IsOn(Setting setting);
  // Saves the switch and applies it at once: music and sounds fade, vibration stops.
  static void Set(Setting setting, bool on);
  // A scene's start: every saved switch reaches `sound` and the haptics at once, without a fade
  // (nothing plays yet), and each damaged one is logged in one line.
  static void ApplyAtSceneStart(SoundManager& sound);
};

}  // namespace ll::game
