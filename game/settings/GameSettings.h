#pragma once
#include <array>
#include <cstddef>

#include "game/progress/SavedProgress.h"

namespace ll::game {

// The player's three switches, kept in the settings file (never in the saved progress).
enum class Setting { Music, Sounds, Vibration };
inline constexpr std::size_t kSettingCount = 3;

// What the game knows about one switch: its name in the settings file, the saved-progress entry
// earlier versions kept it in, what the window calls it and the name of its toggle there.
struct SettingInfo {
  Setting setting;
  const char* fileName;
  const char* earlierSavedKey;
  const char* label;
  const char* toggleName;
};
// In the order the settings window lists them.
const std::array<SettingInfo, kSettingCount>& Settings();
const SettingInfo& InfoOf(Setting setting);

// Reads, keeps and applies the switches. The first time a run asks, the settings file decides;
// with no file yet, a player's switches from an earlier version's saved progress are carried
// into a new one (the entries stay where they are), and otherwise every switch starts on, as it
// does after a damaged file. Either way the file is written at once, so the next start finds it
// sound and says nothing.
class GameSettings {
 public:
  static bool IsOn(Setting setting);
  // Keeps the switch in the settings file and applies it at once: music and sounds glide out or
  // in, vibration stops or starts.
  static void Set(Setting setting, bool on);
  // Every switch reaches the mixer and the haptics at once, without a glide: a scene's start.
  static void ApplyAtOnce();
  // An earlier version's entry for the switch: 1 or 0, and on (with the log line that says why)
  // for anything else. `absent` when the saved progress holds none.
  static SavedValue ReadEarlierEntry(Setting setting);
};

}  // namespace ll::game
