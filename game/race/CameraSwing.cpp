#include "game/race/CameraSwing.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "game/race/CameraControls.h"

namespace ll::game {

float CameraSwing::SwingProgress() const {
  // Asked every physics step: compared by hash, not by name.
  static const int kFacingWinner = Animator::StringToHash("FacingWinner");
  static const int kEndSwing = Animator::StringToHash("EndSwing");
  const int state = animator->currentStateHash();
  if (state == kFacingWinner) return 1.0f;
  if (state != kEndSwing) return 0.0f;
  const float t = std::clamp(animator->normalizedTime(), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);  // eases out of the follow and into the stop
}

void CameraSwing::FixedUpdate() {
  if (!animator || !follow) return;
  const float progress = SwingProgress();
  if (!swinging_) {
    if (progress <= 0.0f) return;
    swinging_ = true;
    offsetBefore_ = follow->offset;
    rotationBefore_ = transform().rotation();
  }
  progress_ = std::max(progress_, progress);  // the swing never turns back
  const Quaternion turn = AngleAxis(swingDegrees * progress_, kUp);
  follow->offset = turn * offsetBefore_;
  transform().setRotation(turn * rotationBefore_);
}

}  // namespace ll::game
