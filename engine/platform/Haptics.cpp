/*
 * Keeps one backend and one switch per engine, and puts a pulse request through three steps: the
 * switch, the check of its length, the backend. The backend's own answer goes back to the caller.
 */
#include "engine/platform/Haptics.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ll {
namespace {

// The current engine's pulses: nothing to pulse with and switched on, until told otherwise.
struct HapticsState final : EngineSystem {
  std::shared_ptr<HapticsBackend> backend = std::make_shared<NoHaptics>();
  bool enabled = true;
};

HapticsState& state() { return Engine::CurrentSystem<HapticsState>("Haptics"); }

}  // namespace

bool Haptics::Pulse(float seconds) {
  if (!enabled()) return false;
  // NaN fails every comparison, so `seconds <= 0.0f` alone would let it through; infinity would
  // become a full-length pulse in the `fmin` below.
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    std::ostringstream line;
    line << "Haptic pulse of " << seconds << " s refused: the length must be a positive number";
    Log::Error(line.str());
    return false;
  }
  return backend().Pulse(std::fmin(seconds, kLongestPulse));
}

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
  // Null is never stored, so `backend()` can dereference without a check.
  state().backend = backend ? std::move(backend) : std::make_shared<NoHaptics>();
}

void Haptics::SetEnabled(bool enabled) { state().enabled = enabled; }

bool Haptics::enabled() { return state().enabled; }

HapticsBackend& Haptics::backend() { return *state().backend; }

}  // namespace ll
