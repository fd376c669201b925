#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/headless/HeadlessRace.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/ParticleControlScript.h"
#include "game/ui/UIManager.h"
#include "tests/e2e/GameLaunch.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

// Saved progress kept in a real SQLite file between launches of the game.
class SavedProgressTest : public ::testing::Test {
 protected:
  SavedProgressTest() { Log::SetConsoleEnabled(false); }
  ~SavedProgressTest() override { Log::SetConsoleEnabled(true); }

  // A launch that only writes progress, as an earlier session of play would have left it.
  void Played(std::optional<std::int32_t> gold, std::optional<std::int32_t> level) {
    GameLaunch earlier(dir.path());
    if (gold) PlayerPrefs::SetInt("Gold", *gold);
    if (level) PlayerPrefs::SetInt("LevelProgression", *level);
  }

  // A launch that only writes these entries, of whatever type an edited file holds.
  void PlayedWith(const StoredEntry& gold, const StoredEntry& level) {
    GameLaunch earlier(dir.path());
    SaveEntry("Gold", gold);
    SaveEntry("LevelProgression", level);
  }

  int ErrorLines() const { return test::ErrorLines(log); }
  int WarningLines() const { return test::WarningLines(log); }

  TempDataDirectory dir;
  LogCapture log;
};

struct EndCase {
  RaceOutcome outcome;
  std::int32_t levelBefore;
  std::int32_t levelAfter;
  int earnedMin, earnedMax;
  const char* name;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class EndOfRaceTest : public SavedProgressTest, public ::testing::WithParamInterface<EndCase> {};

// The whole road of a race in one launch, and what the next launch finds in the file: the end
// window comes at 3 s with the place, a win moves the saved level on before any button is
// pressed, the reward lies in its range with a third of it flying, and the counted balance is the
// next launch's starting balance.
TEST_P(EndOfRaceTest, TheEndWindowSettlesTheRaceInTheFileAndTheNextLaunchStartsFromIt) {
  const EndCase& c = GetParam();
  Played(500, c.levelBefore);
  std::int32_t earned = 0;
  {
    GameLaunch launch(dir.path(), 3);
    launch.OpenSavedLevel();
    ASSERT_EQ(launch.activeBuildIndex(), c.levelBefore);
    EXPECT_EQ(launch.ui().GoldAtStart(), 500);
    EXPECT_EQ(launch.ui().coinInfo->text, "500");
    const double finish = launch.RaceToTheFlag(c.outcome);
    ASSERT_GE(finish, 0.0) << "the runner never reached the flag";
    EXPECT_TRUE(launch.race().gameStarted) << "the start button started the race";

    launch.RunUntil(finish, 2.9);
    EXPECT_FALSE(launch.EndWindowShown());
    EXPECT_EQ(LookAtFile(dir.storeFile()).level, c.levelBefore);
    launch.RunUntil(finish, 3.1);
    ASSERT_TRUE(launch.EndWindowShown());
    const std::string& place = launch.ui().endPlayerPosition->text;
    if (c.outcome == RaceOutcome::Win) {
      EXPECT_EQ(place, "1st");
    } else {
      EXPECT_TRUE(place != "1st" && !place.empty()) << place;
    }
    EXPECT_EQ(LookAtFile(dir.storeFile()).level, c.levelAfter) << "written once the window shows";
    EXPECT_EQ(launch.ui().nextButton->activeSelf(), c.outcome == RaceOutcome::Win);
    EXPECT_EQ(launch.ui().retryButton->activeSelf(), c.outcome == RaceOutcome::Loss);

    earned = launch.ui().GoldEarned();
    EXPECT_GE(earned, c.earnedMin);
    EXPECT_LE(earned, c.earnedMax);
    EXPECT_EQ(launch.ui().coinExplosionSettings->coinsCount, earned / 3);
    launch.RunUntil(finish, 5.1);
    EXPECT_EQ(launch.ui().coinExplosionSettings->startPositions().size(), static_cast<std::size_t>(earned / 3))
        << "a third of the coins fly";
    ASSERT_TRUE(launch.WaitForTheCountToEnd());
    launch.Frames(20);
    EXPECT_EQ(LookAtFile(dir.storeFile()).gold, 500 + earned);
  }
  GameLaunch next(dir.path());
  next.OpenSavedLevel();
  EXPECT_EQ(next.activeBuildIndex(), c.levelAfter);
  EXPECT_EQ(next.ui().GoldAtStart(), 500 + earned);
  EXPECT_EQ(next.ui().CurrentLevel(), c.levelAfter - 1);
  EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Launches, EndOfRaceTest,
                         ::testing::Values(EndCase{RaceOutcome::Win, 3, 4, 100, 159, "Win"},
                                           EndCase{RaceOutcome::Loss, 3, 3, 10, 14, "Loss"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Another process reading the file sees every coin of the count the frame it is added: the
// balance on disk rises by exactly one per frame from five seconds after the finish.
TEST_F(SavedProgressTest, EveryCoinOfTheCountIsInTheFileTheFrameItIsAdded) {
  Played(40, 2);
  GameLaunch launch(dir.path(), 5);
  launch.OpenSavedLevel();
  const double finish = launch.RaceToTheFlag(RaceOutcome::Loss);
  ASSERT_GE(finish, 0.0);
  launch.RunUntil(finish, 4.9);
  EXPECT_EQ(LookAtFile(dir.storeFile()).gold, 40) << "nothing counted before five seconds";
  const std::int32_t earned = launch.ui().GoldEarned();
  ASSERT_GT(earned, 0);

  std::int32_t onDisk = 40;
  int frames = 0;
  while (onDisk < 40 + earned && frames < 200) {
    launch.Frame();
    ++frames;
    const std::int32_t now = LookAtFile(dir.storeFile()).gold;
    if (now != onDisk) {
      EXPECT_EQ(now, onDisk + 1) << "frame " << frames;
      EXPECT_EQ(launch.ui().coinInfo->text, std::to_string(now));
    }
    onDisk = now;
  }
  EXPECT_EQ(onDisk, 40 + earned);
  EXPECT_LE(frames, earned + 10) << "one coin per frame once the count has begun";
  launch.Frames(30);
  EXPECT_EQ(LookAtFile(dir.storeFile()).gold, 40 + earned) << "the count stops at the reward";
  EXPECT_EQ(ErrorLines(), 0) << "a second reader never stands in the game's way";
}

struct LeaveCase {
  RaceOutcome outcome;
  const char* button;
  double pressedAt;      // s after the finish
  bool withinAFrame;     // pressed from an Update, before the count's step of that frame
  int loadsIndexOffset;  // of the level raced
  const char* name;
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeaveTheEndWindowTest : public SavedProgressTest, public ::testing::WithParamInterface<LeaveCase> {};

// Next and retry store the full reward whenever they are pressed and load the level saved for
// the next race; the count never adds a coin on top, neither in this scene nor in the next one,
// which starts with exactly the balance before the race plus the reward.
TEST_P(LeaveTheEndWindowTest, NextAndRetryLoadTheSavedLevelWithExactlyTheFullReward) {
  const LeaveCase& c = GetParam();
  Played(100, 4);
  GameLaunch launch(dir.path(), 9);
  launch.OpenSavedLevel();
  const double finish = launch.RaceToTheFlag(c.outcome);
  ASSERT_GE(finish, 0.0);
  launch.RunUntil(finish, c.pressedAt);
  const std::int32_t earned = launch.ui().GoldEarned();
  ASSERT_GT(earned, 0);
  if (c.withinAFrame) {
    ASSERT_TRUE(launch.PressWithinAFrame(c.button));
    EXPECT_EQ(LookAtFile(dir.storeFile()).gold, 100 + earned) << "stored at the press, no coin after it";
  } else {
    ASSERT_TRUE(launch.Press(c.button));
    EXPECT_EQ(LookAtFile(dir.storeFile()).gold, 100 + earned) << "stored at the press";
  }

  const Ref<game::UIManager> endWindowScene = game::UIManager::Instance;
  for (int frame = 0; frame < 10 && endWindowScene; ++frame) launch.Frame();
  ASSERT_FALSE(endWindowScene) << "the scene was replaced";
  launch.Frames(2);  // the new scene has started
  EXPECT_EQ(launch.activeBuildIndex(), 4 + c.loadsIndexOffset);
  ASSERT_TRUE(game::UIManager::Instance);
  EXPECT_EQ(launch.ui().GoldAtStart(), 100 + earned) << "the next scene starts with the full reward";
  EXPECT_EQ(launch.ui().coinInfo->text, std::to_string(100 + earned));
  launch.Frames(250);  // longer than any count could have gone on
  EXPECT_EQ(LookAtFile(dir.storeFile()).gold, 100 + earned);
  EXPECT_EQ(LookAtFile(dir.storeFile()).level, 4 + c.loadsIndexOffset);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveTheEndWindowTest,
    ::testing::Values(LeaveCase{RaceOutcome::Win, "NextButton", 3.5, false, 1, "NextBeforeTheCount"},
                      LeaveCase{RaceOutcome::Win, "NextButton", 5.3, false, 1, "NextDuringTheCount"},
                      LeaveCase{RaceOutcome::Win, "NextButton", 5.3, true, 1, "NextWithinACountedFrame"},
                      LeaveCase{RaceOutcome::Loss, "RetryButton", 5.1, true, 0, "RetryWithinACountedFrame"},
                      LeaveCase{RaceOutcome::Loss, "RetryButton", 9.5, false, 0, "RetryAfterTheCount"}),
    [](const auto& param) { return std::string(param.param.name); });

// The end window's home button during the count keeps the coins counted so far and the level a
// win has already saved; the next launch starts from exactly that.
TEST_F(SavedProgressTest, TheMainMenuDuringTheCountKeepsOnlyWhatWasCounted) {
  Played(0, 2);
  std::int32_t counted = 0;
  std::int32_t earned = 0;
  {
    GameLaunch launch(dir.path(), 4);
    launch.OpenSavedLevel();
    const double finish = launch.RaceToTheFlag(RaceOutcome::Win);
    ASSERT_GE(finish, 0.0);
    launch.RunUntil(finish, 5.4);
    earned = launch.ui().GoldEarned();
    counted = PlayerPrefs::GetInt("Gold");
    ASSERT_GT(counted, 0);
    ASSERT_LT(counted, earned);
    const std::optional<std::int32_t> atPress = launch.PressWithinAFrame("EndHomeButton");
    ASSERT_TRUE(atPress);
    counted = *atPress;
    launch.Frames(3);
    EXPECT_EQ(launch.activeBuildIndex(), GameLaunch::kMenuBuildIndex);
    launch.Frames(200);
    EXPECT_EQ(LookAtFile(dir.storeFile()).gold, counted);
  }
  GameLaunch next(dir.path());
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), counted);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression"), 3);
  next.OpenSavedLevel();
  EXPECT_EQ(next.activeBuildIndex(), 3);
  EXPECT_EQ(next.ui().GoldAtStart(), counted);
}

// A game shut down in the middle of the count (the player swipes it away) loses nothing that was
// counted: the next launch finds every coin added before it went.
TEST_F(SavedProgressTest, AGameClosedDuringTheCountKeepsEveryCoinCountedSoFar) {
  Played(7, 2);
  std::int32_t counted = 0;
  {
    GameLaunch launch(dir.path(), 6);
    launch.OpenSavedLevel();
    const double finish = launch.RaceToTheFlag(RaceOutcome::Win);
    ASSERT_GE(finish, 0.0);
    launch.RunUntil(finish, 5.5);
    counted = PlayerPrefs::GetInt("Gold");
    ASSERT_GT(counted, 7);
    ASSERT_LT(counted, 7 + launch.ui().GoldEarned());
  }
  GameLaunch next(dir.path());
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), counted);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression"), 3);
}

// Pausing writes nothing: the back key and the pause button follow their rules in a level
// opened from a fresh file, and leaving for the menu through the warning pop-up asks for build
// index 0 and leaves the file without a balance.
TEST_F(SavedProgressTest, PausingAndLeavingMidRaceWriteNothingToTheFile) {
  GameLaunch launch(dir.path());
  launch.OpenSavedLevel();
  ASSERT_EQ(launch.activeBuildIndex(), 2);
  launch.BackKey();
  EXPECT_FALSE(launch.race().gamePaused) << "the back key before the start does nothing";
  ASSERT_TRUE(launch.Press("StartButton"));
  launch.Frames(10);
  launch.BackKey();
  EXPECT_TRUE(launch.race().gamePaused);
  EXPECT_TRUE(launch.ui().pauseMenu->activeSelf());
  EXPECT_FALSE(launch.runner().canMove);
  launch.Press("PauseButton");  // already paused: nothing changes
  EXPECT_TRUE(launch.race().gamePaused);
  launch.BackKey();
  EXPECT_FALSE(launch.race().gamePaused);
  EXPECT_TRUE(launch.runner().canMove);
  launch.Frames(15);
  EXPECT_FALSE(launch.ui().pauseMenu->activeSelf()) << "closed 0.2 s after its Out";

  ASSERT_TRUE(launch.Press("PauseButton"));
  ASSERT_TRUE(launch.Press("HomeButton"));
  ASSERT_TRUE(launch.Press("YesButton"));
  launch.Frames(2);
  EXPECT_EQ(launch.activeBuildIndex(), GameLaunch::kMenuBuildIndex);
  const FileLook file = LookAtFile(dir.storeFile());
  EXPECT_FALSE(file.hasGold);
  EXPECT_FALSE(file.hasLevel);
}

// A balance at the top of its range (an edited or damaged file) takes no more coins: the count
// and the next button keep it at the largest balance there is, with one log line, instead of
// wrapping it round to a debt.
TEST_F(SavedProgressTest, ABalanceAtTheTopOfItsRangeStaysThereWithOneLogLine) {
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  Played(kMost - 20, 2);
  GameLaunch launch(dir.path(), 8);
  launch.OpenSavedLevel();
  const double finish = launch.RaceToTheFlag(RaceOutcome::Win);
  ASSERT_GE(finish, 0.0);
  launch.RunUntil(finish, 5.0);
  log.Clear();
  ASSERT_TRUE(launch.WaitForTheCountToEnd());
  EXPECT_EQ(LookAtFile(dir.storeFile()).gold, kMost);
  EXPECT_EQ(launch.ui().coinInfo->text, std::to_string(kMost));
  ASSERT_TRUE(launch.Press("NextButton"));
  launch.Frames(5);
  EXPECT_EQ(launch.activeBuildIndex(), 3);
  EXPECT_EQ(launch.ui().GoldAtStart(), kMost);
  EXPECT_EQ(ErrorLines(), 1);
  bool named = false;
  for (const LogLine& line : log.lines()) named = named || line.text.find("stays at 2147483647") != std::string::npos;
  EXPECT_TRUE(named);
}

// A save file damaged between two launches (a cut write, a disk error) costs one log line: the
// damaged file is kept aside, the game starts as on a fresh install at the first level, and the
// next race's coins are counted into a sound new file.
TEST_F(SavedProgressTest, AFileDamagedBetweenLaunchesIsSetAsideAndPlayStartsAfresh) {
  Played(900, 6);
  {
    std::ofstream garbage(dir.storeFile(), std::ios::binary | std::ios::trunc);
    garbage << std::string(4096, '\x5a');
  }
  std::filesystem::remove(dir.storeFile().string() + "-wal");
  log.Clear();
  std::int32_t earned = 0;
  {
    GameLaunch launch(dir.path(), 2);
    launch.OpenSavedLevel();
    EXPECT_EQ(launch.activeBuildIndex(), 2);
    EXPECT_EQ(launch.ui().GoldAtStart(), 0);
    const double finish = launch.RaceToTheFlag(RaceOutcome::Win);
    ASSERT_GE(finish, 0.0);
    ASSERT_TRUE(launch.WaitForTheCountToEnd());
    earned = launch.ui().GoldEarned();
  }
  EXPECT_EQ(ErrorLines(), 1);
  const FileLook file = LookAtFile(dir.storeFile());
  EXPECT_EQ(file.gold, earned);
  EXPECT_EQ(file.level, 3);
  int setAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    setAside += entry.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(setAside, 1);
}

// The headless race reports the saved progress once the end window's count is over, and a
// runner that never finishes leaves it exactly as it was.
TEST_F(SavedProgressTest, TheHeadlessRaceLineShowsTheSavedProgressAfterTheCount) {
  Played(77, 4);
  std::shared_ptr<KeyValueStore> store = DataDirectory::OpenStore(dir.path());
  std::ostringstream timedOut;
  EXPECT_EQ(game::RunHeadlessRace({.level = 4, .timeLimit = 2.0f, .store = store}, timedOut), 1);
  EXPECT_NE(timedOut.str().find("place=0 "), std::string::npos) << timedOut.str();
  // Two seconds are too few for anyone to finish, and the line says so after the progress.
  EXPECT_NE(timedOut.str().find(" gold=77 saved_level=4 nobody_finished\n"), std::string::npos) << timedOut.str();

  const game::HeadlessRaceResult race = game::PlayHeadlessRace({.level = 4, .seed = 2, .store = store});
  store.reset();  // the game ends: the file is closed
  ASSERT_TRUE(race.finished);
  EXPECT_TRUE(race.endWindowShown);
  EXPECT_TRUE(race.goldCounted);
  const FileLook file = LookAtFile(dir.storeFile());
  EXPECT_EQ(race.savedGold, 77 + race.goldEarned);
  EXPECT_EQ(file.gold, race.savedGold);
  EXPECT_EQ(file.level, race.place == 1 ? 5 : 4);
  EXPECT_EQ(race.savedLevel, file.level);
  const std::string line = game::FormatRaceResult(4, race);
  EXPECT_NE(line.find(" gold=" + std::to_string(file.gold) + " saved_level=" + std::to_string(file.level)),
            std::string::npos)
      << line;
}

// The last build index there is stays the saved level after a win, with one log line, and next
// plays it again: the level number never wraps round to a negative index that nothing can load.
TEST_F(SavedProgressTest, AWinAtTheLastLevelThereIsKeepsItSavedAndNextPlaysItAgain) {
  constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
  Played(500, kLast);
  GameLaunch launch(dir.path(), 3);
  launch.OpenSavedLevel();
  ASSERT_EQ(launch.activeBuildIndex(), kLast);
  const double finish = launch.RaceToTheFlag(RaceOutcome::Win);
  ASSERT_GE(finish, 0.0);
  launch.RunUntil(finish, 3.1);
  ASSERT_TRUE(launch.EndWindowShown());
  EXPECT_EQ(LookAtFile(dir.storeFile()).level, kLast);
  ASSERT_TRUE(launch.WaitForTheCountToEnd());
  ASSERT_TRUE(launch.Press("NextButton"));
  launch.Frames(5);
  EXPECT_EQ(launch.activeBuildIndex(), kLast);
  EXPECT_EQ(LookAtFile(dir.storeFile()).level, kLast);
  EXPECT_EQ(WarningLines(), 1);
  EXPECT_EQ(test::WarningLines(log, std::to_string(kLast)), 1);
}

struct NoLevelCase {
  std::int32_t stored;
  RaceOutcome outcome;
  const char* button;
  int loads;                // build index the button loads
  std::int32_t savedAfter;  // in the file once the next race has started
  int warnings;
  const char* name;
  friend void PrintTo(const NoLevelCase& c, std::ostream* os) { *os << c.name; }
};

class SavedLevelNamingNoLevelTest : public SavedProgressTest, public ::testing::WithParamInterface<NoLevelCase> {};

// A saved level that names no level scene is raced as the first level. Retry plays the first
// level again with one log line and leaves the file's entry for the reset or a win to mend; a
// win moves on from the first level and saves the second, with nothing to report.
TEST_P(SavedLevelNamingNoLevelTest, TheEndWindowLoadsFromTheFirstLevel) {
  const NoLevelCase& c = GetParam();
  Played(100, c.stored);
  GameLaunch launch(dir.path(), 9);
  launch.OpenSavedLevel();
  ASSERT_EQ(launch.activeBuildIndex(), 2);
  EXPECT_EQ(launch.ui().CurrentLevel(), 1);
  const double finish = launch.RaceToTheFlag(c.outcome);
  ASSERT_GE(finish, 0.0);
  ASSERT_TRUE(launch.WaitForTheCountToEnd());
  ASSERT_TRUE(launch.Press(c.button));
  const Ref<game::UIManager> endWindowScene = game::UIManager::Instance;
  for (int frame = 0; frame < 10 && endWindowScene; ++frame) launch.Frame();
  ASSERT_FALSE(endWindowScene) << "the scene was replaced";
  launch.Frames(2);
  EXPECT_EQ(launch.activeBuildIndex(), c.loads);
  const FileLook file = LookAtFile(dir.storeFile());
  EXPECT_TRUE(file.hasLevel);
  EXPECT_EQ(file.level, c.savedAfter);
  EXPECT_EQ(WarningLines(), c.warnings);
  EXPECT_EQ(test::WarningLines(log, "LevelProgression"), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Saved, SavedLevelNamingNoLevelTest,
                         ::testing::Values(NoLevelCase{0, RaceOutcome::Loss, "RetryButton", 2, 0, 1, "MainMenuRetried"},
                                           NoLevelCase{-7, RaceOutcome::Loss, "RetryButton", 2, -7, 1,
                                                       "NegativeRetried"},
                                           NoLevelCase{0, RaceOutcome::Win, "NextButton", 3, 3, 0, "MainMenuWon"}),
                         [](const auto& param) { return std::string(param.param.name); });

class DamagedBalanceTest : public SavedProgressTest, public ::testing::WithParamInterface<StoredEntry> {};

// A balance the game never writes (text, a debt) starts the race at nothing with one log line;
// the count writes the coins won on top of nothing, and that is what the file keeps.
TEST_P(DamagedBalanceTest, ARaceStartsFromNothingAndTheCountSavesTheCoinsWon) {
  PlayedWith(GetParam(), 2);
  GameLaunch launch(dir.path(), 5);
  launch.OpenSavedLevel();
  EXPECT_EQ(launch.ui().GoldAtStart(), 0);
  EXPECT_EQ(launch.ui().coinInfo->text, "0");
  const double finish = launch.RaceToTheFlag(RaceOutcome::Loss);
  ASSERT_GE(finish, 0.0);
  launch.RunUntil(finish, 4.9);
  EXPECT_EQ(HeldEntry("Gold"), GetParam()) << "nothing is written before the count";
  ASSERT_TRUE(launch.WaitForTheCountToEnd());
  const std::int32_t earned = launch.ui().GoldEarned();
  ASSERT_TRUE(launch.Press("RetryButton"));
  launch.Frames(5);
  EXPECT_EQ(LookAtFile(dir.storeFile()).gold, earned);
  EXPECT_EQ(launch.ui().GoldAtStart(), earned);
  EXPECT_EQ(WarningLines(), 1);
  EXPECT_EQ(test::WarningLines(log, "\"Gold\""), 1);
}

INSTANTIATE_TEST_SUITE_P(Saved, DamagedBalanceTest,
                         ::testing::Values(StoredEntry{std::string("lots")}, StoredEntry{std::string("500")},
                                           StoredEntry{-50}));

}  // namespace
}  // namespace ll::test
