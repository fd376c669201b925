#pragma once
#include "engine/platform/Haptics.h"

namespace ll {

// The browser's haptic pulse: the phone's vibration motor through navigator.vibrate. A browser
// without it (most desktops, iOS) can never pulse, so the settings offer no vibration switch.
class BrowserVibration final : public HapticsBackend {
 public:
  BrowserVibration();
  bool Pulse(float seconds) override;
  bool deviceCanPulse() const override { return available_; }

 private:
  bool available_;
};

}  // namespace ll
