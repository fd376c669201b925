#include "game/race/CameraFallHold.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/race/CameraControls.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {

void CameraFallHold::FixedUpdate() {
  if (!follow || !follow->player) return;
  // The offset as the scene (and the end-of-race swing) set it, before this step's hold.
  follow->offset.y -= lift_;
  lift_ = 0.0f;
  PlayerScript& runner = *follow->player;
  FindCourseBelow(runner.gameObject(), runner.environment);
  if (!knowsCourse_) return;
  const float target = runner.transform().position().y + follow->offset.y;
  lift_ = std::max(0.0f, courseTop_ + lowestOverCourse - target);
  follow->offset.y += lift_;
}

void CameraFallHold::FindCourseBelow(const GameObject& runner, int courseLayers) {
  RaycastHit hit;
  // Rays see no triggers, so the ground volume under the course is never taken for it.
  if (!PhysicsWorld::Of(gameObject().scene())
           .Raycast(runner.transform().position(), -kUp, courseReach, courseLayers, &hit)) {
    return;
  }
  courseTop_ = hit.point.y;
  knowsCourse_ = true;
}

}  // namespace ll::game
