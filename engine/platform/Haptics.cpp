/*
 * Filters pulse requests before they reach the installed backend, which is held with the on/off
 * switch in function-local statics.
 */
#include "engine/platform/Haptics.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace ll {
namespace {

std::shared_ptr<HapticsBackend>& currentBackend() {
  static std::shared_ptr<HapticsBackend> backend = std::make_shared<NoHaptics>();
  return backend;
}

bool& pulsesEnabled() {
  static bool enabled = true;
  return enabled;
}

}  // namespace

bool Haptics::Pulse(float seconds) {
  // Tested before the length, so a bad length logs nothing while pulses are off.
  if (!enabled()) return false;
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    std::ostringstream line;
    line << "Haptic pulse of " << seconds << " s refused: the length must be a positive number";
    Log::Error(line.str());
    return false;
  }
  // A request of 2.5 s reaches the backend as 1 s, one of 0.2 s unchanged. The answer is the
  // backend's own.
  return backend().Pulse(std::fmin(seconds, kLongestPulse));
}

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
  currentBackend() = backend ? std::move(backend) : std::make_shared<NoHaptics>();
}

void Haptics::SetEnabled(bool enabled) { pulsesEnabled() = enabled; }

bool Haptics::enabled() { return pulsesEnabled(); }

HapticsBackend& Haptics::backend() { return *currentBackend(); }

}  // namespace ll
