#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PlayerSettings.h"
#include "engine/prefs/SettingsFile.h"
#include "engine/prefs/SqliteStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/BuildList.h"
#include "game/characters/ChangeAnimator.h"
#include "game/characters/CharacterRoster.h"
#include "game/headless/HeadlessAutoplay.h"
#include "game/menu/MainMenu.h"
#include "game/menu/RosterPrices.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "game/settings/GameSettings.h"
#include "game/ui/UIManager.h"
#include "tests/e2e/GameLaunch.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

using game::ModelIDs;

constexpr float kFrameSeconds = 0.02f;

// One start of the whole game from its first scene, the way a player's device starts it: the
// saved progress opened from the data directory's SQLite file and the settings kept beside it
// (as --data-dir has them), the game's own build list, the main menu loaded at build index 0.
// The store is closed when the launch ends, so the next launch reads only what reached the file.
class MenuLaunch {
 public:
  explicit MenuLaunch(const std::filesystem::path& dataDirectory,
                      const ads::LocalAdNetworkSettings* adNetwork = nullptr) {
    Log::SetConsoleEnabled(false);
    engine_ = std::make_unique<Engine>();
    PlayerPrefs::UseStore(DataDirectory::OpenStore(dataDirectory));
    PlayerSettings::Use(SettingsFile::InFolder(dataDirectory));
    engine_->GetOrAddSystem<AudioMixer>().SetDevice(
        std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
    if (adNetwork) ads::LocalAdNetwork::Current().Configure(*adNetwork);
    game::InstallBuildList(engine_->sceneManager());
    engine_->sceneManager().LoadNow(0);
    Frames(game::kCharacterCount + 1);  // the menu starts and draws its roster
  }
  ~MenuLaunch() {
    engine_.reset();  // and with it the store
    Log::SetConsoleEnabled(true);
  }
  MenuLaunch(const MenuLaunch&) = delete;
  MenuLaunch& operator=(const MenuLaunch&) = delete;

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Tick(kFrameSeconds);
  }
  bool Press(const std::string& button) { return UIEventSystem::PressButton(button); }
  game::MainMenu& menu() { return *game::MainMenu::Instance; }
  int activeBuildIndex() { return engine_->sceneManager().activeScene().buildIndex(); }
  game::ChangeAnimator& Entry(ModelIDs id) { return *menu().allModels.at(static_cast<std::size_t>(id)); }
  bool ShowsBanner(ModelIDs id) { return Entry(id).unlockedBanner->activeSelf(); }
  std::string DisplayName() {
    for (Transform* child : menu().spawnLocation->transform().children()) {
      if (!child->gameObject().isDestroyRequested()) return child->gameObject().name();
    }
    return {};
  }

 private:
  std::unique_ptr<Engine> engine_;
};

std::string CardOf(ModelIDs id) { return std::string(game::CharacterOf(id).unlockKey) + "Card"; }

std::string DisplayNameOf(ModelIDs id) { return std::string(game::CharacterOf(id).displayName); }

// Leaves `value` under `key` in the data directory's file, as an edit between launches would.
void SaveInFile(const std::filesystem::path& dataDirectory, const char* key, const StoredEntry& value) {
  Engine editor;  // closes the file when it goes
  PlayerPrefs::UseStore(DataDirectory::OpenStore(dataDirectory));
  SaveEntry(key, value);
}

std::optional<StoredEntry> HeldInFile(const std::filesystem::path& storeFile, const char* key) {
  Engine reader;  // closes the file when it goes
  PlayerPrefs::UseStore(SqliteStore::Open(storeFile));
  return HeldEntry(key);
}

TEST(MainMenuFlowTest, AFreshInstallKeepsExactlyTheFourDefaultsOnDisk) {
  TempDataDirectory data;
  {
    MenuLaunch launch(data.path());
    EXPECT_EQ(launch.menu().coinInfo->text, "0");
    EXPECT_EQ(launch.DisplayName(), DisplayNameOf(ModelIDs::goalkeeper));
  }
  std::unique_ptr<SqliteStore> file = SqliteStore::Open(data.storeFile());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetInt("Gold"), 0);
  EXPECT_EQ(file->GetInt("ChoosenCharacter"), 7);
  EXPECT_EQ(file->GetInt("LevelProgression"), 2);
  EXPECT_EQ(file->GetString("Goalkeeper"), "True");
  for (const game::CharacterInfo& character : game::Characters()) {
    if (character.unlockKey == "Goalkeeper") continue;
    EXPECT_FALSE(file->HasKey(character.unlockKey)) << character.unlockKey;
  }
}

// Every key of the saved-progress file, read by a connection of the test's own.
std::vector<std::string> KeysInFile(const std::filesystem::path& storeFile) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(storeFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &select, nullptr);
    while (select && sqlite3_step(select) == SQLITE_ROW) {
      keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return keys;
}

// The settings are the game's own extra: however much the player flips them, in the menu and in
// a race's pause menu, the saved progress holds the first start's entries and nothing else.
TEST(MainMenuFlowTest, AFreshInstallWithEverySwitchFlippedStillKeepsExactlyTheFourDefaultsOnDisk) {
  TempDataDirectory data;
  const auto flipEverySwitch = [](MenuLaunch& launch, const char* gear) {
    ASSERT_TRUE(launch.Press(gear));
    launch.Frames(2);
    for (const game::SettingInfo& info : game::Settings()) {
      ASSERT_TRUE(launch.Press(info.toggleName)) << info.toggleName;
      launch.Frames(2);
    }
  };
  {
    MenuLaunch launch(data.path());
    flipEverySwitch(launch, "SettingsButton");  // all off
    ASSERT_TRUE(launch.Press("SettingsCloseButton"));
    launch.Frames(20);
    ASSERT_TRUE(launch.Press("PlayButton"));
    launch.Frames(2);
    ASSERT_EQ(launch.activeBuildIndex(), 2);
    ASSERT_TRUE(launch.Press("StartButton"));
    launch.Frames(2);
    ASSERT_TRUE(launch.Press("PauseButton"));
    launch.Frames(2);
    flipEverySwitch(launch, "PauseSettingsButton");  // all on again
    for (const game::SettingInfo& info : game::Settings()) {
      ASSERT_TRUE(launch.Press(info.toggleName));  // and off: the last word
      launch.Frames(2);
    }
  }
  EXPECT_EQ(KeysInFile(data.storeFile()),
            (std::vector<std::string>{"ChoosenCharacter", "Goalkeeper", "Gold", "LevelProgression"}));
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(data.path() / SettingsFile::kFileName)),
            nlohmann::json::parse(R"({"music": false, "sounds": false, "vibration": false})"));
}

TEST(MainMenuFlowTest, ABoughtCharacterStaysBoughtAndRacesInTheNextLaunch) {
  TempDataDirectory data;
  const int price = game::RosterPrices::Of(ModelIDs::footballer);
  {
    MenuLaunch launch(data.path());
    launch.menu().AddGold(price + 5);
    ASSERT_TRUE(launch.Press(CardOf(ModelIDs::footballer)));
    ASSERT_TRUE(launch.Press("UnlockButton"));
    ASSERT_TRUE(launch.Press("UnlockYesButton"));
    launch.Frames(5);
  }
  {
    MenuLaunch launch(data.path());
    EXPECT_EQ(launch.menu().coinInfo->text, "5");
    EXPECT_TRUE(launch.ShowsBanner(ModelIDs::footballer));
    EXPECT_EQ(launch.DisplayName(), DisplayNameOf(ModelIDs::footballer));
    ASSERT_TRUE(launch.Press("PlayButton"));
    launch.Frames(2);
    ASSERT_EQ(launch.activeBuildIndex(), 2);
    ASSERT_TRUE(game::GameManager::Instance);
    Scene& level = game::GameManager::Instance->gameObject().scene();
    game::PlayerScript* runner = level.FindObjectOfType<game::PlayerScript>();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->playerBody);
    EXPECT_EQ(runner->playerBody->name(), std::string(game::CharacterOf(ModelIDs::footballer).modelName));
  }
}

TEST(MainMenuFlowTest, TheResetSendsTheNextLaunchToTheTrainingLevel) {
  TempDataDirectory data;
  {
    MenuLaunch launch(data.path());
    ASSERT_TRUE(launch.Press("ResetButton"));
    ASSERT_TRUE(launch.Press("ResetReplayButton"));
  }
  MenuLaunch launch(data.path());
  ASSERT_TRUE(launch.Press("PlayButton"));
  launch.Frames(2);
  EXPECT_EQ(launch.activeBuildIndex(), 1);
}

// The coins a race pays are on the menu's counter when the player comes home from the end window.
TEST(MainMenuFlowTest, ComingHomeFromTheEndWindowShowsTheCoinsWon) {
  TempDataDirectory data;
  std::int32_t earned = 0;
  {
    GameLaunch race(data.path());
    race.OpenSavedLevel();
    ASSERT_GT(race.RaceToTheFlag(RaceOutcome::Win), 0.0);
    ASSERT_TRUE(race.WaitForTheCountToEnd());
    earned = race.ui().GoldEarned();
  }
  MenuLaunch launch(data.path());
  EXPECT_EQ(launch.menu().coinInfo->text, std::to_string(earned));
  ASSERT_TRUE(launch.Press("PlayButton"));
  launch.Frames(2);
  EXPECT_EQ(launch.activeBuildIndex(), 3);
}

// The more-coins offer in the real menu: a watched rewarded ad pays 500 coins onto the counter,
// says thank you, and the coins are in the file for the next launch.
TEST(MainMenuFlowTest, AWatchedRewardedAdPaysFiveHundredCoinsThatStaySaved) {
  ads::LocalAdNetworkSettings quick;
  quick.latencySeconds = 0.1f;
  quick.creativeSeconds = 1.0f;
  quick.autoClose = true;
  TempDataDirectory data;
  {
    MenuLaunch launch(data.path(), &quick);
    launch.Frames(25);  // the ad service has its rewarded ad loaded
    ASSERT_TRUE(launch.Press("MoreCoinsButton"));
    ASSERT_TRUE(launch.Press("WatchAdButton"));
    EXPECT_FALSE(launch.menu().popupMoreCoins->activeSelf());
    launch.Frames(100);  // the countdown, the reward, the close
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 500);
    EXPECT_EQ(launch.menu().coinInfo->text, "500");
    EXPECT_TRUE(launch.menu().popupTyForWatchingAd->activeSelf());
    ASSERT_TRUE(launch.Press("ThankYouCloseButton"));
  }
  MenuLaunch launch(data.path());
  EXPECT_EQ(launch.menu().coinInfo->text, "500");
}

// A whole session from the menu on: every race is started from its start button, left by next
// or retry, and the saved file ends up with what the result lines report.
TEST(MainMenuFlowTest, AnAutoplaySessionFromTheMenuLeavesItsProgressInTheFile) {
  TempDataDirectory data;
  Log::SetConsoleEnabled(false);
  std::ostringstream lines;
  const game::HeadlessAutoplayResult session =
      game::PlayHeadlessAutoplay({.races = 3, .seed = 7, .store = DataDirectory::OpenStore(data.path())}, &lines);
  Log::SetConsoleEnabled(true);

  ASSERT_TRUE(session.menuOpened);
  ASSERT_TRUE(session.completed);
  ASSERT_EQ(session.races.size(), 3u);
  EXPECT_EQ(session.levels.front(), 2);
  std::int32_t gold = 0;
  int level = 2;
  for (std::size_t i = 0; i < session.races.size(); ++i) {
    const game::HeadlessRaceResult& race = session.races[i];
    EXPECT_EQ(session.levels[i], level) << i;  // next after a win, the same level after a loss
    EXPECT_TRUE(race.finished && race.goldCounted) << i;
    gold += race.goldEarned;
    level += race.place == 1 ? 1 : 0;
    EXPECT_EQ(race.savedGold, gold) << i;
    EXPECT_EQ(race.savedLevel, level) << i;
    EXPECT_NE(lines.str().find(game::FormatRaceResult(session.levels[i], race)), std::string::npos) << i;
  }
  EXPECT_EQ(session.progress.gold, gold);
  EXPECT_EQ(session.progress.level, level);
  EXPECT_EQ(session.progress.chosen, 7);
  EXPECT_EQ(session.progress.unlocked, 1);

  std::unique_ptr<SqliteStore> file = SqliteStore::Open(data.storeFile());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetInt("Gold"), gold);
  EXPECT_EQ(file->GetInt("LevelProgression"), level);
}

TEST(MainMenuFlowTest, AnAutoplaySessionCountsTheUnlockedCharactersItFinds) {
  TempDataDirectory data;
  Log::SetConsoleEnabled(false);
  std::shared_ptr<KeyValueStore> store = DataDirectory::OpenStore(data.path());
  store->SetString("Clown", "True");
  store->SetString("Hero", "False");
  store->SetString("Skier", "true");
  store->SetInt("ChoosenCharacter", 3);
  const game::HeadlessAutoplayResult session = game::PlayHeadlessAutoplay({.races = 0, .store = store});
  store.reset();
  Log::SetConsoleEnabled(true);

  EXPECT_TRUE(session.completed);
  EXPECT_TRUE(session.races.empty());
  EXPECT_EQ(session.progress.unlocked, 2);  // the clown and the goalkeeper of the first start
  EXPECT_EQ(session.progress.chosen, 3);
  EXPECT_EQ(game::FormatAutoplayProgress(session.progress), "progress gold=0 level=2 chosen=3 unlocked=2");
}

class SavedLevelNamingNoLevelFlowTest : public ::testing::TestWithParam<StoredEntry> {};

// Play in the real menu over the file: a saved level that names no level scene starts the first
// level with one log line, and the file keeps the entry as it was for the reset or a win to mend.
TEST_P(SavedLevelNamingNoLevelFlowTest, PlayStartsTheFirstLevelAndTheFileKeepsTheEntry) {
  TempDataDirectory data;
  SaveInFile(data.path(), "LevelProgression", GetParam());
  {
    LogCapture log;
    MenuLaunch launch(data.path());
    ASSERT_TRUE(launch.Press("PlayButton"));
    launch.Frames(2);
    EXPECT_EQ(launch.activeBuildIndex(), 2);
    ASSERT_TRUE(game::GameManager::Instance);
    ASSERT_TRUE(game::UIManager::Instance);
    EXPECT_EQ(game::UIManager::Instance->CurrentLevel(), 1);
    EXPECT_EQ(WarningLines(log), 1);
    EXPECT_EQ(WarningLines(log, "LevelProgression"), 1);
  }
  EXPECT_EQ(HeldInFile(data.storeFile(), "LevelProgression"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Saved, SavedLevelNamingNoLevelFlowTest,
                         ::testing::Values(StoredEntry{0}, StoredEntry{-3}, StoredEntry{std::string("level 4")}));

class ChoiceSavedAsTextFlowTest : public ::testing::TestWithParam<std::string> {};

// A chosen character saved as text is no character: the menu shows the goalkeeper and the race
// dresses the runner as the goalkeeper, each with one log line, and the file keeps the entry.
TEST_P(ChoiceSavedAsTextFlowTest, TheMenuAndTheRaceFallBackToTheGoalkeeper) {
  TempDataDirectory data;
  SaveInFile(data.path(), "ChoosenCharacter", GetParam());
  {
    LogCapture log;
    MenuLaunch launch(data.path());
    EXPECT_EQ(launch.DisplayName(), DisplayNameOf(ModelIDs::goalkeeper));
    EXPECT_EQ(WarningLines(log), 1);
    EXPECT_EQ(WarningLines(log, "ChoosenCharacter"), 1);
    log.Clear();
    ASSERT_TRUE(launch.Press("PlayButton"));
    launch.Frames(2);
    ASSERT_TRUE(game::GameManager::Instance);
    game::PlayerScript* runner =
        game::GameManager::Instance->gameObject().scene().FindObjectOfType<game::PlayerScript>();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->playerBody);
    EXPECT_EQ(runner->playerBody->name(), std::string(game::CharacterOf(ModelIDs::goalkeeper).modelName));
    EXPECT_EQ(WarningLines(log), 1);
    EXPECT_EQ(WarningLines(log, "racing as 7"), 1);
  }
  EXPECT_EQ(HeldInFile(data.storeFile(), "ChoosenCharacter"), StoredEntry{GetParam()});
}

INSTANTIATE_TEST_SUITE_P(Saved, ChoiceSavedAsTextFlowTest, ::testing::Values("x", "7", ""));

}  // namespace
}  // namespace ll::test
