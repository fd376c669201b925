#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {
class Animator;
}

namespace ll::game {

class CameraControls;

// The follow camera's end-of-race move: while its controller plays "EndSwing" (after the race
// manager's "End Game" trigger) the camera circles the winner until it looks at them from the
// front, and stays there in "FacingWinner". It turns the follow offset and the camera's
// orientation together about the winner's vertical axis, so the winner stays in the middle of
// the picture the whole way round while the follow spring keeps the camera on the offset.
class CameraSwing : public Behaviour {
 public:
  Ref<CameraControls> follow;   // the follow spring on the same object
  Ref<Animator> animator;       // the camera's controller: "EndSwing", then "FacingWinner"
  float swingDegrees = 180.0f;  // degrees round the winner, clockwise seen from above

  // Runs after CameraControls on the same object, in the same physics step.
  void FixedUpdate() override;

  // 0 before the swing, rising smoothly to 1 when the camera faces the winner.
  float progress() const { return progress_; }

 private:
  float SwingProgress() const;

  bool swinging_ = false;
  float progress_ = 0.0f;
  Vector3 offsetBefore_{0.0f};                      // units, the follow offset when the swing began
  Quaternion rotationBefore_ = IdentityRotation();  // the camera's orientation then
};

}  // namespace ll::game
