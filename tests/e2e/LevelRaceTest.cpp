#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryStore.h"
#include "game/headless/HeadlessRace.h"
#include "game/levels/LevelCatalogue.h"

namespace ll::test {
namespace {

// Every race's engine keeps its saved progress in memory of its own.
class QuietRace {
 public:
  QuietRace() { Log::SetConsoleEnabled(false); }
  ~QuietRace() { Log::SetConsoleEnabled(true); }
};

class LevelRaceTest : public ::testing::TestWithParam<int> {
 protected:
  QuietRace quiet;
  LogCapture log;
};

// The autopilot plays every level of the build list to the flag within the level's time, and
// the rivals on their own bring at least half of their number home in that time.
TEST_P(LevelRaceTest, AutopilotAndRivalsFinishWithinTheLevelsTime) {
  const int level = GetParam();
  game::HeadlessRaceOptions options;
  options.level = level;
  const game::HeadlessRaceResult race = game::PlayHeadlessRace(options);
  ASSERT_TRUE(race.loaded) << "level " << level;
  EXPECT_TRUE(race.finished) << game::FormatRaceResult(level, race);
  EXPECT_LE(race.raceSeconds, race.levelTimeLimit) << game::FormatRaceResult(level, race);
  EXPECT_GE(race.place, 1);

  options.runnerRaces = false;
  const game::HeadlessRaceResult trial = game::PlayHeadlessRace(options);
  // Doubling avoids integer division: with 5 rivals, 2 finishers give 4 and fail, while 5 / 2
  // would round down to 2 and let them pass.
  EXPECT_GE(trial.rivalsFinished * 2, trial.rivals) << "rivals' trial: " << game::FormatRaceResult(level, trial);
  // The capture is not cleared between the two runs, so an error from either one fails the level.
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The end of Range is exclusive, so this runs levels 1 to 30.
INSTANTIATE_TEST_SUITE_P(BuildList, LevelRaceTest, ::testing::Range(1, 31));

TEST(HeadlessRaceTest, TheSameSeedPlaysTheSameRace) {
  QuietRace quiet;
  std::ostringstream first, second, other;
  const int code = game::RunHeadlessRace({.level = 6, .seed = 7}, first);
  game::RunHeadlessRace({.level = 6, .seed = 7}, second);
  EXPECT_EQ(code, 0) << first.str();
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(first.str().rfind("result level=6 place=", 0), 0u) << first.str();
  EXPECT_NE(first.str().find(" finished="), std::string::npos);
  EXPECT_EQ(first.str().back(), '\n');
}

// Everything a race decides, down to each racer's moves and the end window's count.
std::string WhatTheRaceDecided(int level, const game::HeadlessRaceResult& r) {
  auto moves = [](const game::MoveTally& m) {
    std::ostringstream out;
    out << m.jumps << ' ' << m.climbs << ' ' << m.wallRuns << ' ' << m.wallJumps << ' ' << m.wallSlides << ' '
        << m.hurdles << ' ' << m.slides << ' ' << m.vaults << ' ' << m.boosts << ' ' << m.falls;
    return out.str();
  };
  std::ostringstream out;
  out << game::FormatRaceResult(level, r) << " seconds=" << r.raceSeconds << " margin=" << r.margin
      << " spread=" << r.spread << " overtakes=" << r.overtakes << " window=" << r.endWindowShown
      << " counted=" << r.goldCounted << " earned=" << r.goldEarned << " runner=" << moves(r.runnerMoves)
      << " rivals=" << moves(r.rivalMoves);
  return out.str();
}

struct WatchedRaceCase {
  int level;
  game::PlayerModel player;
  std::uint64_t seed;
};

class UnseenWorkTest : public ::testing::TestWithParam<WatchedRaceCase> {};

// What only the screen shows (effects, trails, posing, labels) stays out of a headless race;
// a race with a stand-in renderer watching, which does all of it, is decided the same way.
TEST_P(UnseenWorkTest, ARaceWatchedOrNotIsDecidedTheSame) {
  QuietRace quiet;
  const WatchedRaceCase& c = GetParam();
  game::HeadlessRaceOptions options{.level = c.level, .seed = c.seed, .player = c.player};
  const game::HeadlessRaceResult unseen = game::PlayHeadlessRace(options);
  options.watched = true;
  const game::HeadlessRaceResult watched = game::PlayHeadlessRace(options);
  ASSERT_TRUE(unseen.loaded);
  EXPECT_EQ(WhatTheRaceDecided(c.level, unseen), WhatTheRaceDecided(c.level, watched));
}

INSTANTIATE_TEST_SUITE_P(Races, UnseenWorkTest,
                         ::testing::Values(WatchedRaceCase{6, game::PlayerModel::Expert, 3},
                                           WatchedRaceCase{13, game::PlayerModel::Idle, 4},
                                           WatchedRaceCase{9, game::PlayerModel::Casual, 5}));

TEST(HeadlessRaceTest, ARunnerThatCannotFinishInTimeExitsWithOneAndSaysWhy) {
  QuietRace quiet;
  LogCapture log;
  std::ostringstream out;
  const int code = game::RunHeadlessRace({.level = 2, .timeLimit = 3.0f}, out);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out.str().rfind("result level=2 place=0 time=3.", 0), 0u) << out.str();
  const std::string printed = out.str();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << "one result line";
  EXPECT_TRUE(log.Contains("Headless race: time limit of 3 s reached before the runner finished", LogLevel::Error));
  // A finished race says nothing more.
  log.Clear();
  std::ostringstream finished;
  EXPECT_EQ(game::RunHeadlessRace({.level = 2}, finished), 0) << finished.str();
  EXPECT_FALSE(log.Contains("Headless race:"));
}

// A damaged level file: one error line naming the file and the field, no race, and the saved
// progress exactly as it was.
TEST(HeadlessRaceTest, ADamagedLevelFileLogsOneLineAndLeavesTheProgressAlone) {
  QuietRace quiet;
  LogCapture log;
  auto store = std::make_shared<MemoryStore>();
  store->SetInt("LevelProgression", 3);
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "ledgeline-damaged-assets";
  std::filesystem::create_directories(assets / "levels");
  std::ofstream(assets / "levels" / "level03.json") << R"({"name": "Broken", "lightAmount": "dim"})";
  setenv("LEDGELINE_ASSETS", assets.c_str(), 1);

  std::ostringstream out;
  const int code = game::RunHeadlessRace({.level = 3, .store = store}, out);
  unsetenv("LEDGELINE_ASSETS");
  std::filesystem::remove_all(assets);

  EXPECT_EQ(code, 1);
  EXPECT_EQ(out.str(), "result level=3 place=0 time=0.00 finished=0/0 gold=0 saved_level=3\n");
  int errors = 0;
  for (const LogLine& line : log.lines()) errors += line.level == LogLevel::Error ? 1 : 0;
  EXPECT_EQ(errors, 1);
  const std::string expected = "Level file " + (assets / "levels" / "level03.json").string() +
                               ": lightAmount must be a number; back to the main menu";
  EXPECT_TRUE(log.Contains(expected, LogLevel::Error));
  EXPECT_EQ(store->GetInt("LevelProgression"), 3);
}

}  // namespace
}  // namespace ll::test
