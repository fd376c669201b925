#pragma once
#include <SDL.h>

#include "engine/platform/Haptics.h"

namespace ll {

class SdlInputBackend;

// How hard the gamepad shakes for a pulse.
struct SdlRumbleSettings {
  float lowFrequencyStrength = 0.6f;   // 0..1 of the heavy motor
  float highFrequencyStrength = 0.8f;  // 0..1 of the light motor
};

// The desktop's haptic pulse: both rumble motors of the gamepad the input backend has open.
// Without a gamepad, or with one that has no motors, a pulse answers false.
class SdlRumble final : public HapticsBackend {
 public:
  // SDL_GameControllerRumble's shape: motor levels 0..65535 and milliseconds; 0 when started.
  using RumbleCall = int (*)(SDL_GameController*, Uint16 low, Uint16 high, Uint32 milliseconds);

  // `rumble` is SDL's own call but for a test that wants to see what is asked of the motors.
  explicit SdlRumble(const SdlInputBackend& input, SdlRumbleSettings settings = {},
                     RumbleCall rumble = SDL_GameControllerRumble);

  bool Pulse(float seconds) override;

 private:
  const SdlInputBackend& input_;
  SdlRumbleSettings settings_;
  RumbleCall rumble_;
};

}  // namespace ll
