/*
 * Runs the built game headless in autoplay mode and checks what it prints. The fixture gives each
 * test an empty data directory and launches the game on it; Parse sorts the printed lines into
 * records, which the tests compare with each other and with the exit code. Saved progress lives in
 * that directory, so two launches within one test share it, while separate tests do not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/app/GameRun.h"

namespace {

using ll::test::GameLog;
using ll::test::GameRun;
using ll::test::RunGame;

struct RaceLine {
  int level, place, gold, savedLevel;
  double seconds;
};

struct FirstWinLine {
  int race;  // 0: none won
  double gameSeconds;
};

struct ProgressLine {
  int gold, level, chosen, unlocked;
};

// Lines that match none of the three patterns are still counted in lines, which is how stray
// output shows up.
struct AutoplayOutput {
  std::vector<RaceLine> races;
  std::vector<ProgressLine> progress;
  std::vector<FirstWinLine> firstWins;
  int lines = 0;
  bool progressLast = false;
};

AutoplayOutput Parse(const std::string& output) {
  // The finished counts are matched but not captured, so group 4 is the gold and group 5 the saved
  // level.
  static const std::regex race(
      R"(^result level=(\d+) place=(\d+) time=(\d+\.\d\d) finished=\d+/\d+ gold=(-?\d+) saved_level=(-?\d+)$)");
  static const std::regex firstWin(R"(^first_win (?:race=(\d+)|none) game_time=(\d+\.\d\d)$)");
  static const std::regex progress(R"(^progress gold=(-?\d+) level=(-?\d+) chosen=(-?\d+) unlocked=(\d+)$)");
  AutoplayOutput parsed;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    // Steps over the newline; after a last line without one, start passes the size and the loop
    // ends.
    start = end + 1;
    ++parsed.lines;
    std::smatch m;
    const auto n = [&m](int i) { return std::stoi(m[i].str()); };
    // Cleared for each line, so it stays true only if the progress line is the very last.
    parsed.progressLast = false;
    if (std::regex_match(line, m, race)) {
      parsed.races.push_back({n(1), n(2), n(4), n(5), std::stod(m[3].str())});
    } else if (std::regex_match(line, m, firstWin)) {
      // With "none" the race group takes no part in the match, and stoi would throw on its empty
      // text.
      parsed.firstWins.push_back({m[1].matched ? n(1) : 0, std::stod(m[2].str())});
    } else if (std::regex_match(line, m, progress)) {
      parsed.progress.push_back({n(1), n(2), n(3), n(4)});
      parsed.progressLast = true;
    }
  }
  return parsed;
}

// The first-win line names the first race won and the seconds of the races up to it (all of them
// when none was won), as the race lines print them to the hundredth.
void ExpectFirstWinAgreesWithTheRaces(const AutoplayOutput& out) {
  int firstWon = 0;
  double seconds = 0.0;
  for (std::size_t i = 0; i < out.races.size(); ++i) {
    seconds += out.races[i].seconds;
    if (out.races[i].place == 1) {
      // Races count from 1, leaving 0 to mean no win; the winning race's own seconds are already
      // in the sum.
      firstWon = static_cast<int>(i + 1);
      break;
    }
  }
  // Guards the front() calls below; a failure leaves only this helper, and the calling test goes
  // on.
  ASSERT_FALSE(out.firstWins.empty());
  EXPECT_EQ(out.firstWins.front().race, firstWon);
  // Each time is printed to two decimals, so a sum of them drifts from the exact total; three
  // races allow 0.018 seconds.
  EXPECT_NEAR(out.firstWins.front().gameSeconds, seconds, 0.006 * static_cast<double>(out.races.size()));
}

class AutoplayAppTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's data, and the
  // removal clears what an earlier run with the same id left.
  AutoplayAppTest()
      : dataDir(std::filesystem::temp_directory_path() / ("ledgeline-autoplay-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dataDir);
  }
  ~AutoplayAppTest() override { std::filesystem::remove_all(dataDir); }
  // Does not clear the directory, so a repeated call continues from the progress of the one
  // before.
  GameRun Autoplay(int races, int seed, const std::string& player = "expert") {
    return RunGame("--headless --autoplay " + std::to_string(races) + " --seed " + std::to_string(seed) + " --player " +
                       player + " --data-dir " + dataDir.string(),
                   GameLog::Dropped);
  }

  std::filesystem::path dataDir;
};

// Every race's line, then the first win's line and one progress line that agree with the races;
// wins move the level on.
TEST_F(AutoplayAppTest, ASessionPrintsEachRaceAndEndsWithTheSavedProgress) {
  const GameRun run = Autoplay(3, 5);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const AutoplayOutput out = Parse(run.output);
  ASSERT_EQ(out.races.size(), 3u) << run.output;
  ASSERT_EQ(out.firstWins.size(), 1u) << run.output;
  ASSERT_EQ(out.progress.size(), 1u) << run.output;
  // Three races, the first win and the progress make five, so an unrecognised extra line fails
  // here.
  EXPECT_EQ(out.lines, 5) << run.output;
  EXPECT_TRUE(out.progressLast);
  ExpectFirstWinAgreesWithTheRaces(out);

  // A fresh save starts at level 2 with no gold. If race one is won, it must save level 3 and race
  // two must run on 3; after a loss the same level is expected again.
  int level = 2, gold = 0;
  for (const RaceLine& race : out.races) {
    EXPECT_EQ(race.level, level);
    EXPECT_GT(race.gold, gold);  // every finished race pays
    level += race.place == 1 ? 1 : 0;
    EXPECT_EQ(race.savedLevel, level);
    gold = race.gold;
  }
  const ProgressLine& p = out.progress.front();
  EXPECT_EQ(p.gold, gold);
  EXPECT_EQ(p.level, level);
  // Racing leaves these two at the values a fresh save reports.
  EXPECT_EQ(p.chosen, 7);
  EXPECT_EQ(p.unlocked, 1);
}

// A player who never steers falls off the first level until its time is up: no win, and the
// session ends with that race.
TEST_F(AutoplayAppTest, ASessionWithoutAWinSaysSoWithTheTimePlayed) {
  const GameRun run = Autoplay(3, 1, "idle");
  EXPECT_NE(run.exitCode, 0) << "the race was not finished";
  const AutoplayOutput out = Parse(run.output);
  // Three races were asked for, but the unfinished first one stops the session.
  ASSERT_EQ(out.races.size(), 1u) << run.output;
  ASSERT_EQ(out.firstWins.size(), 1u) << run.output;
  EXPECT_EQ(out.firstWins.front().race, 0) << run.output;
  ExpectFirstWinAgreesWithTheRaces(out);
  EXPECT_TRUE(out.progressLast);
}

// A second session on the same data picks up where the first left off.
TEST_F(AutoplayAppTest, ASecondSessionContinuesFromTheSavedProgress) {
  const AutoplayOutput first = Parse(Autoplay(1, 2).output);
  ASSERT_EQ(first.progress.size(), 1u);
  const GameRun run = Autoplay(1, 3);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const AutoplayOutput second = Parse(run.output);
  ASSERT_EQ(second.races.size(), 1u) << run.output;
  EXPECT_EQ(second.races.front().level, first.progress.front().level);
  EXPECT_GT(second.races.front().gold, first.progress.front().gold);
}

// The whole output is compared, so with no races even the first-win line must be absent.
TEST_F(AutoplayAppTest, NoRacesOnlyOpensTheMenuAndReportsItsDefaults) {
  const GameRun run = Autoplay(0, 1);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "progress gold=0 level=2 chosen=7 unlocked=1\n");
}

TEST_F(AutoplayAppTest, ANegativeCountIsRefused) {
  const GameRun run = Autoplay(-2, 1);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(Parse(run.output).progress.size(), 0u);
}

}  // namespace
