#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace ll {

// Opens addresses in the desktop's browser through `xdg-open`. The address travels as one argv
// element of a spawned process, never through a shell, so no character in it is interpreted.
// The game never waits for the browser: finished launchers are reaped on later calls.
class DesktopUrlOpener final : public UrlOpener {
 public:
  // `launcher` is the program and its leading arguments; the address is appended as the last one.
  explicit DesktopUrlOpener(std::vector<std::string> launcher = {"xdg-open"});
  ~DesktopUrlOpener() override;
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

  bool Open(const std::string& url) override;

  // Blocks until every launcher started so far has exited; true when all of them exited with 0.
  // For shutdown and for tests that read what a launcher did.
  bool WaitForLaunchers();
  std::size_t runningLaunchers() const { return children_.size(); }

 private:
  void ReapFinishedLaunchers();

  std::vector<std::string> launcher_;
  std::vector<pid_t> children_;
};

}  // namespace ll
