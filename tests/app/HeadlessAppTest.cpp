#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct GameRun {
  int exitCode;
  std::string output;
};

// Runs the built game with `arguments` and collects what it prints.
GameRun RunGame(const std::string& arguments) {
  const std::string command = std::string(LEDGELINE_APP_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, {}};
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class HeadlessAppTest : public ::testing::Test {
 protected:
  HeadlessAppTest() : dataDir(std::filesystem::temp_directory_path() / ("ledgeline-app-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dataDir);
  }
  ~HeadlessAppTest() override { std::filesystem::remove_all(dataDir); }
  std::filesystem::path dataDir;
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

}  // namespace

namespace {

TEST_F(HeadlessAppTest, HeadlessRacePrintsOneResultLineAndTheSameSeedRepeatsIt) {
  const std::string arguments = "--headless --level 2 --autopilot --seed 7 --data-dir " + dataDir.string();
  const GameRun first = RunGame(arguments);
  const GameRun second = RunGame(arguments);
  EXPECT_EQ(first.exitCode, 0) << first.output;
  const auto line = first.output.find("result level=2 place=");
  ASSERT_NE(line, std::string::npos) << first.output;
  EXPECT_NE(first.output.find(" time=", line), std::string::npos);
  EXPECT_NE(first.output.find(" finished=", line), std::string::npos);
  EXPECT_EQ(first.output, second.output);
}

}  // namespace
