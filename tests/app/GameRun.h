#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace ll::test {

// What a run of the built game left: its exit code and what it printed.
struct GameRun {
  int exitCode;
  std::string output;
};

enum class GameLog { Included, Dropped };

// Runs the built program at `path` with `arguments`. With the log dropped, the output is
// standard output only: the lines a script reads.
inline GameRun RunProgram(const std::string& path, const std::string& arguments, GameLog log = GameLog::Included) {
  const std::string command = path + " " + arguments + (log == GameLog::Included ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, {}};
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Runs the built game with `arguments`.
inline GameRun RunGame(const std::string& arguments, GameLog log = GameLog::Included) {
  return RunProgram(LEDGELINE_APP_PATH, arguments, log);
}

}  // namespace ll::test
