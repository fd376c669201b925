#pragma once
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
  explicit SdlRumble(const SdlInputBackend& input, SdlRumbleSettings settings = {});

  bool Pulse(float seconds) override;

 private:
  const SdlInputBackend& input_;
  SdlRumbleSettings settings_;
};

}  // namespace ll
