/*
 * Turns a pulse length in seconds into one rumble call on whichever gamepad the input backend
 * holds open at that moment, with both motor strengths fixed at construction.
 */
#include "app/desktop/SdlRumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/host/SdlInputBackend.h"

namespace ll {

namespace {
Uint16 MotorLevel(float strength) {
  const float share = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
  return static_cast<Uint16>(std::lround(share * 65535.0f));
}
}  // namespace

SdlRumble::SdlRumble(const SdlInputBackend& input, SdlRumbleSettings settings, RumbleCall rumble)
    : input_(input), settings_(settings), rumble_(rumble) {}

bool SdlRumble::Pulse(float seconds) {
  SDL_GameController* controller = input_.controller();
  if (!controller || !SDL_GameControllerHasRumble(controller)) return false;
  // Haptics has refused lengths that are not positive; a pulse lasts at least a millisecond.
  const auto milliseconds = static_cast<Uint32>(std::max(1L, std::lround(seconds * 1000.0f)));
  return rumble_(controller, MotorLevel(settings_.lowFrequencyStrength), MotorLevel(settings_.highFrequencyStrength),
                 milliseconds) == 0;
}

}  // namespace ll
