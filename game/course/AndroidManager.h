#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/PerEngine.h"
#include "game/course/HapticFeedbackManager.h"

namespace ll::game {

// The game's door to the phone: a short haptic pulse when the runner takes an obstacle.
class AndroidManager : public Behaviour {
 public:
  static constexpr float kGamepadPulseSeconds = 0.05f;  // s, the rumble that stands in off Android

  // Made on the first pulse and kept for the life of the engine, with the decor view found then.
  static inline PerEngine<HapticFeedbackManager> mHapticFeedbackManager;

  // True when Android performed the feedback. When it did not (on desktop there is no Android),
  // a connected gamepad rumbles instead; that does not change the answer.
  static bool HapticFeedback();

  // Drops the kept manager so the next pulse looks the decor view up again; for a bridge backend
  // installed after the first pulse.
  static void ReleaseHapticFeedbackManager() { mHapticFeedbackManager.reset(); }
};

}  // namespace ll::game
