#pragma once
#include <memory>

namespace ll {

// Something that can give the player a short physical pulse (a gamepad's rumble motors, a phone's
// vibration). Each platform's host installs one; without it, pulses answer false.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // True when a pulse of `seconds` was started.
  virtual bool Pulse(float seconds) = 0;
  // False only when this device can never pulse (a browser without vibration): the settings then
  // offer no vibration switch. A backend that merely has nothing plugged in yet says true.
  virtual bool deviceCanPulse() const { return true; }
};

// The default backend: nothing to pulse with.
class NoHaptics final : public HapticsBackend {
 public:
  bool Pulse(float /*seconds*/) override { return false; }
};

// The engine's short-pulse service: the current engine's backend and switch, reached from the
// engine's own thread.
class Haptics {
 public:
  static constexpr float kLongestPulse = 1.0f;  // s; a longer request is shortened to this

  // Asks the backend for a pulse of `seconds`. A length that is not a positive number is refused
  // with one error line (false); one longer than `kLongestPulse` is shortened to it. While pulses
  // are switched off, every request is refused quietly (false) and the backend never hears of it.
  static bool Pulse(float seconds);
  // The player's switch for every pulse, the gamepad's and Android's haptic feedback alike (the
  // bridge drops that while it is off); on until the game says otherwise.
  static void SetEnabled(bool enabled);
  static bool enabled();
  // Installs a backend; null restores `NoHaptics`.
  static void SetBackend(std::shared_ptr<HapticsBackend> backend);
  static HapticsBackend& backend();
};

}  // namespace ll
