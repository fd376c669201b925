/*
 * Starts a launcher process for each accepted address and keeps its pid until the process has been
 * waited for. Every open first collects the launchers that have finished, without blocking, so
 * they do not pile up as zombies.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

// POSIX leaves this declaration to the program; passing it on gives the launcher the game's own
// environment.
extern char** environ;

namespace ll {

DesktopUrlOpener::DesktopUrlOpener(std::vector<std::string> launcher) : launcher_(std::move(launcher)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
  // A launcher still running is left to the system; the game never blocks on a browser.
  ReapFinishedLaunchers();
}

bool DesktopUrlOpener::Open(const std::string& url) {
  ReapFinishedLaunchers();
  // Checked here as well because an opener can be called directly, without passing through
  // Application::OpenURL.
  if (const std::string reason = WebAddress::RefusalReason(url); !reason.empty()) {
    Log::Error("Not opening '" + WebAddress::Printable(url) + "': " + reason);
    return false;
  }
  if (launcher_.empty()) {
    Log::Error("Cannot open '" + WebAddress::Printable(url) + "': no launcher program is set");
    return false;
  }

  std::vector<std::string> arguments = launcher_;
  arguments.push_back(url);
  std::vector<char*> argv;
  // The pointers refer into the strings of arguments, so that vector must be complete before this
  // loop and outlive the spawn. The default launcher gives "xdg-open", the address, then the
  // closing null.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  // Returns the error number itself instead of setting errno.
  const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Log::Error("Cannot open '" + WebAddress::Printable(url) + "': starting " + launcher_.front() + " failed (" +
               std::strerror(error) + ")");
    return false;
  }
  children_.push_back(child);
  return true;
}

void DesktopUrlOpener::ReapFinishedLaunchers() {
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    const pid_t result = waitpid(child, &status, WNOHANG);
    // Gone, or no longer ours (ECHILD): either way nothing is left to wait for.
    return result == child || (result < 0 && errno != EINTR);
  });
}

bool DesktopUrlOpener::WaitForLaunchers() {
  bool allSucceeded = true;
  for (pid_t child : children_) {
    int status = 0;
    pid_t result = 0;
    do {
      result = waitpid(child, &status, 0);
    } while (result < 0 && errno == EINTR);
    // A launcher killed by a signal has no exit code, so it counts as a failure too.
    if (result != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) allSucceeded = false;
  }
  children_.clear();
  return allSucceeded;
}

}  // namespace ll
