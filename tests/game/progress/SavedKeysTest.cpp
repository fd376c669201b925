#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/SavedProgress.h"
#include "game/settings/GameSettings.h"

namespace ll::test {
namespace {

// A save an earlier version of the game wrote, its entries spelled as the files hold them: the
// game must find the player's coins, level and switches under exactly those names.
TEST(SavedKeysTest, AnEarlierSaveIsReadUnderItsOwnSpellings) {
  Log::SetConsoleEnabled(false);
  Engine engine;  // its store: a fresh MemoryStore
  PlayerPrefs::SetInt("Gold", 4321);
  PlayerPrefs::SetInt("LevelProgression", 9);
  PlayerPrefs::SetInt("SettingMusic", 0);
  PlayerPrefs::SetInt("SettingSounds", 0);
  PlayerPrefs::SetInt("SettingVibration", 0);

  EXPECT_EQ(game::ReadSavedGold().value, 4321);
  EXPECT_EQ(game::ReadSavedLevel().value, 9);
  for (const game::SettingInfo& info : game::Settings())
    EXPECT_FALSE(game::GameSettings::IsOn(info.setting)) << info.label;

  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace ll::test
