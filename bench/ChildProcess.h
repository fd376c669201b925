#pragma once
// Runs the built game as a separate process, the way a player's launcher does, and measures it:
// wall time, the child's own CPU time and its peak memory. Shared by the benchmarks of whole
// processes; no shell in between, so the figures are the game's alone.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace ll::bench {

// The game's executable, built next to the benchmarks (the build passes its path in).
inline const char* GameExecutable() { return LEDGELINE_GAME_EXECUTABLE; }

struct ChildRun {
  bool started = false;  // the executable was found and spawned
  std::string failure;   // why the child could not be run, or how it ended badly; empty when it exited 0
  std::string output;    // everything it wrote to stdout and stderr, interleaved
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;  // user + system
  double peakMiB = 0.0;     // its largest resident set

  bool ok() const { return failure.empty(); }
};

namespace detail {

inline double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// This process's environment with `overrides` ("NAME=value") put in place of same-named entries.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> result;
  auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; *entry; ++entry) {
    bool replaced = false;
    for (const std::string& override : overrides) replaced = replaced || nameOf(*entry) == nameOf(override);
    if (!replaced) result.emplace_back(*entry);
  }
  result.insert(result.end(), overrides.begin(), overrides.end());
  return result;
}

inline std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

inline std::string LastLine(const std::string& output) {
  std::string_view text = output;
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  const std::size_t start = text.rfind('\n');
  return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

}  // namespace detail

// Runs the game with `arguments` (after the program name) and `environmentOverrides`, waits for
// it and collects its output. wait4 gives this child's own usage, not the sum over every child.
inline ChildRun RunGame(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environmentOverrides = {}) {
  ChildRun run;
  const char* executable = GameExecutable();
  if (access(executable, X_OK) != 0) {
    run.failure = std::string("the game executable ") + executable + " is missing (" + std::strerror(errno) +
                  "): build the ledgeline target";
    return run;
  }
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    run.failure = std::string("no pipe for the game's output: ") + std::strerror(errno);
    return run;
  }
  std::vector<std::string> argv{executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = detail::EnvironmentWith(environmentOverrides);
  std::vector<char*> argvPointers = detail::PointersTo(argv);
  std::vector<char*> envpPointers = detail::PointersTo(envp);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, executable, &actions, nullptr, argvPointers.data(), envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawnError != 0) {
    close(pipeEnds[0]);
    run.failure = std::string("could not start ") + executable + ": " + std::strerror(spawnError);
    return run;
  }
  run.started = true;

  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0)
      run.output.append(buffer, static_cast<std::size_t>(got));
    else if (errno != EINTR)
      break;
  }
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = detail::Seconds(usage.ru_utime) + detail::Seconds(usage.ru_stime);
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux

  if (WIFSIGNALED(status)) {
    run.failure = "the game was killed by signal " + std::to_string(WTERMSIG(status)) +
                  "; last line: " + detail::LastLine(run.output);
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.failure =
        "the game exited with " + std::to_string(WEXITSTATUS(status)) + "; last line: " + detail::LastLine(run.output);
  }
  return run;
}

// A fresh directory for one run's saved progress, removed with everything in it afterwards, so
// every run starts as a first launch and no player's save is touched.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ledgeline-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ll::bench
