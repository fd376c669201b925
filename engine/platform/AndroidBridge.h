#pragma once
#include <memory>

#include "engine/platform/AndroidBridgeBackend.h"

namespace ll {

// The engine's door to Android classes and objects. Desktop runs without one: the default
// backend is `AbsentAndroidBridge`. Each engine keeps its own backend, behind a
// `HapticFeedbackGate`: Android's haptic feedback obeys the player's switch for pulses.
class AndroidBridge {
 public:
  // The engine's Android activity class; its static field "currentActivity" holds the running activity.
  static constexpr const char* kPlayerClassName = "org.ledgeline.engine.EnginePlayerActivity";

  static bool isAvailable();
  // The installed backend, as seen through the gate.
  static AndroidBridgeBackend& backend();
  // Installs a backend (a JNI one on Android, a fake in tests); null restores a fresh absent one.
  static void SetBackend(std::shared_ptr<AndroidBridgeBackend> backend);
};

}  // namespace ll
