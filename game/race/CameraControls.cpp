/*
 * Start records the camera's offset from the player, and each FixedUpdate moves the camera one
 * SmoothDamp step toward the player's position plus that offset. The velocity member carries the
 * spring's motion between steps. Without a player both do nothing.
 */
#include "game/race/CameraControls.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {

void CameraControls::Start() {
  if (player) offset = transform().position() - player->transform().position();
}

void CameraControls::FixedUpdate() {
  if (!player) return;
  playerPosition = player->transform().position();
  const Vector3 target = playerPosition + offset;
  transform().setPosition(SmoothDamp(transform().position(), target, velocity, cameraSmoothing, Time::deltaTime()));
}

Vector3 CameraControls::SmoothDamp(Vector3 current, Vector3 target, Vector3& springVelocity, float smoothTime,
                                   float deltaTime) {
  // The floor keeps omega finite when the smoothing time is zero.
  const float t = std::max(smoothTime, 0.0001f);
  const float omega = 2.0f / t;
  const float x = omega * deltaTime;
  // Approximates exp(-x): a 0.02 s step with 0.2 s smoothing gives x = 0.2 and d of about 0.819.
  const float d = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 change = current - target;
  const Vector3 temp = (springVelocity + omega * change) * deltaTime;
  springVelocity = (springVelocity - omega * temp) * d;
  Vector3 output = target + (change + temp) * d;
  // Never overshoot: once the target is passed, land on it and stop.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    springVelocity = Vector3(0.0f);
  }
  return output;
}

}  // namespace ll::game
