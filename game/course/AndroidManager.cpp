/*
 * Creates the shared feedback manager on first use, and pulses the gamepad only when that manager
 * reports failure.
 */
#include "game/course/AndroidManager.h"

#include "engine/platform/Haptics.h"

namespace ll::game {

bool AndroidManager::HapticFeedback() {
  if (!mHapticFeedbackManager) mHapticFeedbackManager = std::make_unique<HapticFeedbackManager>();
  const bool performed = mHapticFeedbackManager->Execute();
  if (!performed) Haptics::Pulse(kGamepadPulseSeconds);
  return performed;
}

}  // namespace ll::game
