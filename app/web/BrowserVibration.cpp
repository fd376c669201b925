#include "app/web/BrowserVibration.h"

#include <emscripten.h>

#include <cmath>

namespace ll {

BrowserVibration::BrowserVibration() : available_(EM_ASM_INT({ return Module.ledgeline.canVibrate() ? 1 : 0; }) != 0) {}

bool BrowserVibration::Pulse(float seconds) {
  if (!available_) return false;
  // The browser refuses (false) until the player has touched the page once.
  const int milliseconds = static_cast<int>(std::lround(seconds * 1000.0f));
  return EM_ASM_INT({ return Module.ledgeline.vibrate($0) ? 1 : 0; }, milliseconds) != 0;
}

}  // namespace ll
