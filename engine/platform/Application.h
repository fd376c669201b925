#pragma once
#include <memory>
#include <string>

#include "engine/platform/UrlOpener.h"

namespace ll {

// What the game asks of the platform it runs on, beyond the frame loop.
class Application {
 public:
  // Hands a web address to the system browser. Refuses (one error line, false) anything but an
  // http, https or mailto address free of control characters.
  static bool OpenURL(const std::string& url);

  // Replaces the opener (tests and headless runs install a `RecordingUrlOpener`); null restores
  // the desktop browser opener.
  static void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
  static UrlOpener& urlOpener();
};

}  // namespace ll
