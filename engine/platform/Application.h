#pragma once
#include <memory>
#include <string>

#include "engine/platform/UrlOpener.h"

namespace ll {

// What the game asks of the platform it runs on, beyond the frame loop. Each engine keeps its
// own opener, focus and quit request; these calls reach the current engine's.
class Application {
 public:
  // Hands a web address to the platform's browser. Refuses (one error line, false) anything but an
  // http, https or mailto address free of control characters.
  static bool OpenURL(const std::string& url);

  // Replaces the opener (each platform's host installs its own, tests and headless runs a
  // `RecordingUrlOpener`); null, as before any, opens nothing, so the caller shows the address.
  static void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
  static UrlOpener& urlOpener();

  // Whether the game's window has the player's attention. The platform layer reports every
  // change (a window losing keyboard focus, being minimised, an app sent to the background);
  // without a platform layer the game counts as focused.
  static void SetFocused(bool focused);
  static bool isFocused();
  // Moves on by one with every loss of focus. A component that looks once a frame compares it
  // with what it saw last, so it misses no loss, not even one that was undone within the frame.
  static unsigned long long focusLosses();

  // The game asks the platform to end the program (the menu's quit answer). The frame loop reads
  // it after each frame and leaves as it does for a closed window, so the saved progress is
  // closed on the way out. Phones have no such request: leaving is their home button.
  static void Quit();
  static bool quitRequested();
};

}  // namespace ll
