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

std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The report's lines as a script reads them from standard output: one per level and player, one
// total per player, and the count of races with the wall time last.
TEST(BalanceAppTest, TheReportPrintsALinePerPlayerTheTotalsAndTheRaceCount) {
  const GameRun run = RunGame("--headless --balance --levels 2 --seeds 1", GameLog::Dropped);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 9u) << run.output;
  const std::string numbers =
      R"( races=1 wins=[01] mean_time=\d+\.\d\d falls=\d+\.\d\d margin=\d+\.\d\d spread=\d+\.\d\d overtakes=\d+\.\d\d)"
      R"( nobody_finished=\d+)"
      R"( moves=jump:\d+\.\d,climb:\d+\.\d,wallrun:\d+\.\d,walljump:\d+\.\d,hurdle:\d+\.\d,slide:\d+\.\d,vault:\d+\.\d,boost:\d+\.\d)"
      R"( rival_moves=jump:\d+\.\d,climb:\d+\.\d,wallrun:\d+\.\d,walljump:\d+\.\d,hurdle:\d+\.\d,slide:\d+\.\d,vault:\d+\.\d,boost:\d+\.\d)";
  const char* players[] = {"idle", "novice", "casual", "expert"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(std::string("balance level=2 player=") + players[i] + numbers)))
        << lines[i];
    // One level: each player's total is that player's only line.
    EXPECT_EQ(lines[i + 4], std::regex_replace(lines[i], std::regex("^balance level=2 "), "balance total "))
        << lines[i + 4];
  }
  EXPECT_TRUE(std::regex_match(lines[8], std::regex(R"(balance races=4 wall_time=\d+\.\ds)"))) << lines[8];
}

// Every race is seeded, so the report is the same from run to run but for its wall time.
TEST(BalanceAppTest, TheSameReportTwice) {
  const auto withoutWallTime = [](const std::string& output) {
    return std::regex_replace(output, std::regex(R"(wall_time=\d+\.\ds)"), "wall_time=");
  };
  const GameRun first = RunGame("--headless --balance --levels 2-3 --seeds 1", GameLog::Dropped);
  const GameRun second = RunGame("--headless --balance --levels 2-3 --seeds 1", GameLog::Dropped);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(Lines(first.output).size(), 13u) << first.output;  // 2 levels × 4 players, 4 totals, the count
  EXPECT_EQ(withoutWallTime(first.output), withoutWallTime(second.output));
}

// A range that names no level is refused before any race, with a word on what it takes.
TEST(BalanceAppTest, ALevelRangeThatNamesNoLevelIsRefused) {
  for (const char* range : {"9-3", "0-2", "2-", "two"}) {
    SCOPED_TRACE(range);
    const GameRun run = RunGame(std::string("--headless --balance --seeds 1 --levels ") + range);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("--levels"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("balance "), std::string::npos) << run.output;
  }
}

class HeadlessPlayerAppTest : public ::testing::Test {
 protected:
  HeadlessPlayerAppTest()
      : dataDir(std::filesystem::temp_directory_path() / ("ledgeline-player-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dataDir);
  }
  ~HeadlessPlayerAppTest() override { std::filesystem::remove_all(dataDir); }
  GameRun Race(const std::string& player) {
    std::filesystem::remove_all(dataDir);
    return RunGame("--headless --level 2 --player " + player + " --data-dir " + dataDir.string(), GameLog::Dropped);
  }

  std::filesystem::path dataDir;
};

// Each player races the level to one result line; the exit code says whether the runner finished.
TEST_F(HeadlessPlayerAppTest, EachPlayerRacesTheLevelToOneResultLine) {
  static const std::regex result(
      R"(result level=2 place=(\d+) time=\d+\.\d\d finished=\d+/\d+ gold=-?\d+ saved_level=-?\d+\n)");
  for (const char* player : {"idle", "casual", "expert"}) {
    SCOPED_TRACE(player);
    const GameRun run = Race(player);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(run.output, match, result)) << run.output;
    EXPECT_EQ(run.exitCode, std::stoi(match[1].str()) >= 1 ? 0 : 1) << run.output;
  }
}

TEST_F(HeadlessPlayerAppTest, APlayerWhoIsNotOneOfTheThreeIsRefused) {
  const GameRun run = RunGame("--headless --level 2 --player nobody --data-dir " + dataDir.string());
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("nobody"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("result level="), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dataDir));  // refused before any progress was opened
}

}  // namespace
