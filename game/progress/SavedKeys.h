#pragma once
#include <cstdint>

#include "game/characters/CharacterRoster.h"
#include "game/progress/BuildIndices.h"

namespace ll::game {

// The saved progress's entries, spelled exactly as every save file holds them: a new spelling
// would leave a player's coins, level and character behind in the old entry. A character's
// unlock entry is named in the roster (`CharacterInfo::unlockKey`).
inline constexpr const char* kGoldKey = "Gold";
inline constexpr const char* kLevelKey = "LevelProgression";
inline constexpr const char* kChosenCharacterKey = "ChoosenCharacter";  // misspelt since the first save

// Where earlier versions kept the player's switches (1 on, 0 off). The settings file keeps them
// now: these entries are read once, to carry a player's switches into a first settings file, and
// are never written or removed.
inline constexpr const char* kEarlierMusicSettingKey = "SettingMusic";
inline constexpr const char* kEarlierSoundsSettingKey = "SettingSounds";
inline constexpr const char* kEarlierVibrationSettingKey = "SettingVibration";

// What a character's unlock entry holds: bought, or seen in the roster and still locked.
inline constexpr const char* kUnlockedValue = "True";
inline constexpr const char* kSeenLockedValue = "False";

// The first start's values, written by the main menu where nothing is saved and used by every
// reader that finds nothing.
inline constexpr std::int32_t kFirstStartGold = 0;
inline constexpr std::int32_t kFirstStartLevel = kFirstLevelBuildIndex;
inline constexpr int kFirstStartCharacter = static_cast<int>(ModelIDs::goalkeeper);

}  // namespace ll::game
