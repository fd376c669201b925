#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/SaveLock.h"
#include "tests/app/GameRun.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

extern char** environ;

namespace ll::test {
namespace {

namespace fs = std::filesystem;

// How long a game that was started may take to lock its save; far beyond a loaded machine's.
constexpr auto kLongestStart = std::chrono::seconds(60);

// A headless game playing race after race on a save, for as long as the test lives. Its output
// goes nowhere: what matters is that it holds the save.
class GameOnTheSave {
 public:
  GameOnTheSave(const std::vector<std::string>& saveArguments, const std::vector<std::string>& environment) {
    std::vector<std::string> arguments{LEDGELINE_APP_PATH, "--headless", "--autoplay", "10000"};
    arguments.insert(arguments.end(), saveArguments.begin(), saveArguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : variables) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, LEDGELINE_APP_PATH, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~GameOnTheSave() { Kill(); }
  GameOnTheSave(const GameOnTheSave&) = delete;
  GameOnTheSave& operator=(const GameOnTheSave&) = delete;

  long pid() const { return pid_; }

  // Waits until the game has written its id into the lock file; false when it ended first.
  bool WaitUntilItHolds(const fs::path& directory) const {
    const std::string id = std::to_string(pid_) + "\n";
    const auto giveUp = std::chrono::steady_clock::now() + kLongestStart;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (!Running()) return false;
      if (ReadBytes(directory / SaveLock::kFileName) == id) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Where the two games find their save: named with --data-dir, or the user's data directory.
struct SaveLocation {
  const char* name;
  bool givenDirectory;
};

const SaveLocation kSaveLocations[] = {{"GivenDataDir", true}, {"UsersDataDir", false}};

// A second run on the save, in each mode that opens it.
struct SecondRun {
  const char* name;
  const char* arguments;
};

const SecondRun kSecondRuns[] = {
    {"Autoplay", "--headless --autoplay 1"},
    {"Race", "--headless --level 2 --player expert"},
    {"HeadlessFrames", "--headless --frames 10"},
    // The window's message box needs a display; with none, the printed line is all there is, and
    // the test cannot hang on a box nobody closes.
    {"Window", "--frames 10"},
};

class SecondGameAppTest : public ::testing::TestWithParam<std::tuple<SaveLocation, SecondRun>> {
 protected:
  TempDirectory home;

  const SaveLocation& location() const { return std::get<0>(GetParam()); }
  fs::path saveDirectory() const { return location().givenDirectory ? home / "save" : home / "data" / "ledgeline"; }
  std::vector<std::string> SaveArguments() const {
    if (location().givenDirectory) return {"--data-dir", saveDirectory().string()};
    return {};
  }
  std::vector<std::string> Environment() const { return {"XDG_DATA_HOME=" + (home / "data").string()}; }
  // The second game's command: its environment, then its arguments.
  std::string SecondGame(const std::string& arguments) const {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";
    for (const std::string& variable : Environment()) command += " " + variable;
    command += std::string(" ") + LEDGELINE_APP_PATH + " " + arguments;
    for (const std::string& argument : SaveArguments()) command += " " + argument;
    return command;
  }
};

TEST_P(SecondGameAppTest, IsTurnedAwayInOneLineWhileTheFirstPlaysOn) {
  GameOnTheSave first(SaveArguments(), Environment());
  ASSERT_TRUE(first.WaitUntilItHolds(saveDirectory()));

  const GameRun second = RunProgram(SecondGame(std::get<1>(GetParam()).arguments), "");
  EXPECT_NE(second.exitCode, 0);
  EXPECT_EQ(second.output,
            "Ledgeline is already running with this progress (process " + std::to_string(first.pid()) + ")\n");

  EXPECT_TRUE(first.Running());
  EXPECT_EQ(ReadBytes(saveDirectory() / SaveLock::kFileName), std::to_string(first.pid()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Runs, SecondGameAppTest,
                         ::testing::Combine(::testing::ValuesIn(kSaveLocations), ::testing::ValuesIn(kSecondRuns)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
                         });

class GameAfterAKilledOneAppTest : public SecondGameAppTest {};

// kill -9 leaves no chance to tidy up: the operating system lets the lock go.
TEST_P(GameAfterAKilledOneAppTest, StartsAndSaves) {
  {
    GameOnTheSave first(SaveArguments(), Environment());
    ASSERT_TRUE(first.WaitUntilItHolds(saveDirectory()));
    first.Kill();
  }
  const GameRun next = RunProgram(SecondGame("--headless --autoplay 1"), "", GameLog::Dropped);
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_NE(next.output.find("progress gold="), std::string::npos) << next.output;
}

INSTANTIATE_TEST_SUITE_P(Runs, GameAfterAKilledOneAppTest,
                         ::testing::Combine(::testing::ValuesIn(kSaveLocations), ::testing::Values(kSecondRuns[0])),
                         [](const auto& param) { return std::string(std::get<0>(param.param).name); });

// The report keeps every race's progress in memory: a game on the player's save is no reason to
// refuse it.
TEST(BalanceReportBesideAGameAppTest, RunsWhileAGameHoldsTheSave) {
  TempDirectory home;
  const std::string dataHome = "XDG_DATA_HOME=" + (home / "data").string();
  GameOnTheSave game({}, {dataHome});
  ASSERT_TRUE(game.WaitUntilItHolds(home / "data" / "ledgeline"));
  const GameRun report = RunProgram("env " + dataHome + " " + LEDGELINE_APP_PATH,
                                    "--headless --balance --levels 2 --seeds 1", GameLog::Dropped);
  EXPECT_EQ(report.exitCode, 0);
  EXPECT_NE(report.output.find("balance level=2 player=expert"), std::string::npos) << report.output;
  EXPECT_TRUE(game.Running());
}

}  // namespace
}  // namespace ll::test
