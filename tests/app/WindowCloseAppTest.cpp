#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqliteStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The windowed game (on SDL's offscreen driver), its output read while it runs.
class RunningGame {
 public:
  // The frames bound the run should the window never report its first frame.
  explicit RunningGame(const fs::path& dataDir) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string dir = dataDir.string();
    std::vector<std::string> arguments{LEDGELINE_APP_PATH, "--data-dir", dir, "--frames", "36000"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"};
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, LEDGELINE_APP_PATH, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
  }
  ~RunningGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  bool started() const { return pid_ > 0; }
  // Reads until `text` has been printed; false when the game ended first.
  bool WaitFor(const std::string& text) {
    std::array<char, 512> buffer{};
    while (printed_.find(text) == std::string::npos) {
      const ssize_t got = read(output_, buffer.data(), buffer.size());
      if (got <= 0) return false;
      printed_.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
  }
  // SDL turns the signal into the quit event a window's close button sends.
  void CloseWindow() { kill(pid_, SIGTERM); }
  // The exit code once the game has ended; -1 when it did not exit by itself.
  int Wait() {
    WaitFor("\x01");  // reads to the end of the output
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& printed() const { return printed_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string printed_;
};

TEST(WindowCloseAppTest, ClosingTheWindowEndsTheGameWithItsProgressClosedOnDisk) {
  const fs::path dataDir = fs::temp_directory_path() / ("ledgeline-close-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  const fs::path file = dataDir / ll::DataDirectory::kStoreFileName;
  {
    RunningGame game(dataDir);
    ASSERT_TRUE(game.started());
    // The menu writes the first start's progress in its first frame.
    ASSERT_TRUE(game.WaitFor("First frame after")) << game.printed();
    game.CloseWindow();
    EXPECT_EQ(game.Wait(), 0) << game.printed();
    EXPECT_EQ(game.printed().find("unsaved"), std::string::npos) << game.printed();
  }
  // A store closed as it should be has copied its journal into the file and removed it.
  EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
  const auto store = ll::SqliteStore::Open(file);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->GetInt("LevelProgression").has_value());
  EXPECT_TRUE(store->GetInt("Gold").has_value());
  fs::remove_all(dataDir);
}

}  // namespace
