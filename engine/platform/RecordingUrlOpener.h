#pragma once
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace ll {

// The opener of tests and headless runs: it keeps every address instead of starting a browser,
// and answers what a real opener would (true, or false to play a machine without a browser).
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;

  const std::vector<std::string>& opened() const { return opened_; }
  // Makes later calls answer false and record nothing, like a system with no browser.
  void SetBrowserMissing(bool missing) { browserMissing_ = missing; }

 private:
  std::vector<std::string> opened_;
  bool browserMissing_ = false;
};

}  // namespace ll
