#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>

#include "tests/app/GameRun.h"

namespace {

using ll::test::GameRun;
using ll::test::RunGame;

// The fields of a headless race's result line.
struct RaceLine {
  std::string text;
  int level, place, finished, rivals, gold, savedLevel;
};

std::optional<RaceLine> FindRaceLine(const std::string& output) {
  static const std::regex pattern(
      R"(result level=(\d+) place=(\d+) time=\d+\.\d\d finished=(\d+)/(\d+) gold=(-?\d+) saved_level=(-?\d+)\n)");
  std::smatch match;
  if (!std::regex_search(output, match, pattern)) return std::nullopt;
  const auto number = [&](int i) { return std::stoi(match[i].str()); };
  return RaceLine{match[0].str(), number(1), number(2), number(3), number(4), number(5), number(6)};
}

std::filesystem::path FreshDirectory(const std::string& tag) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ledgeline-app-" + tag + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

class HeadlessAppTest : public ::testing::Test {
 protected:
  HeadlessAppTest() : dataDir(FreshDirectory("a")), otherDataDir(FreshDirectory("b")) {}
  ~HeadlessAppTest() override {
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove_all(otherDataDir);
  }
  std::string RaceArguments(int level, int seed, const std::filesystem::path& dir) const {
    return "--headless --level " + std::to_string(level) + " --autopilot --seed " + std::to_string(seed) +
           " --data-dir " + dir.string();
  }
  std::filesystem::path dataDir;
  std::filesystem::path otherDataDir;
};

TEST_F(HeadlessAppTest, RunsTheGivenFramesAndKeepsProgressInTheDataDirectory) {
  const GameRun run = RunGame("--headless --frames 30 --data-dir " + dataDir.string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("ran 30 frames"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(dataDir / "progress.sqlite"));
}

TEST_F(HeadlessAppTest, RefusesANegativeFrameCount) {
  const GameRun run = RunGame("--headless --frames -3 --data-dir " + dataDir.string());
  EXPECT_NE(run.exitCode, 0);
}

// Two players with fresh progress and the same seed see the very same race and reward.
TEST_F(HeadlessAppTest, HeadlessRacePrintsOneResultLineAndTheSameSeedRepeatsIt) {
  const GameRun first = RunGame(RaceArguments(2, 7, dataDir));
  const GameRun second = RunGame(RaceArguments(2, 7, otherDataDir));
  EXPECT_EQ(first.exitCode, 0) << first.output;
  const std::optional<RaceLine> line = FindRaceLine(first.output);
  ASSERT_TRUE(line) << first.output;
  EXPECT_EQ(line->level, 2);
  EXPECT_EQ(first.output, second.output);
}

// The saved progress outlives the process: each launch's end window counts its reward on top of
// the balance the last launch left, and a win moves the saved level on by one.
TEST_F(HeadlessAppTest, TwoLaunchesWithOneDataDirectoryAddUpTheCoinsAndAdvanceTheLevelAfterAWin) {
  struct Reward {
    int min, max;
  };
  const auto rewardFor = [](int place) { return place == 1 ? Reward{100, 159} : Reward{10, 14}; };

  const GameRun first = RunGame(RaceArguments(2, 7, dataDir));
  const std::optional<RaceLine> one = FindRaceLine(first.output);
  ASSERT_TRUE(one) << first.output;
  ASSERT_GE(one->place, 1) << one->text;
  // Fresh progress: no coins and no saved level (a reader gets build index 2) before the race.
  EXPECT_GE(one->gold, rewardFor(one->place).min) << one->text;
  EXPECT_LE(one->gold, rewardFor(one->place).max) << one->text;
  EXPECT_EQ(one->savedLevel, one->place == 1 ? 3 : 2) << one->text;

  const GameRun second = RunGame(RaceArguments(3, 11, dataDir));
  const std::optional<RaceLine> two = FindRaceLine(second.output);
  ASSERT_TRUE(two) << second.output;
  ASSERT_GE(two->place, 1) << two->text;
  const int earned = two->gold - one->gold;
  EXPECT_GE(earned, rewardFor(two->place).min) << one->text << two->text;
  EXPECT_LE(earned, rewardFor(two->place).max) << one->text << two->text;
  EXPECT_EQ(two->savedLevel, one->savedLevel + (two->place == 1 ? 1 : 0)) << one->text << two->text;
  // The second launch read the level the first one saved: build index 3 is level 2.
  if (one->place == 1) {
    EXPECT_NE(second.output.find("level = 2"), std::string::npos) << second.output;
  }
}

}  // namespace
