#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll::game {

class PlayerScript;

// Keeps the level camera at its starting offset from the runner, trailing it with a critically
// damped spring in every physics step. Only the position moves; the orientation is the scene's.
class CameraControls : public Behaviour {
 public:
  Vector3 offset{0.0f};          // units, camera minus runner at scene start
  Vector3 playerPosition{0.0f};  // units, the runner's position in the current physics step
  Ref<PlayerScript> player;      // the racer to follow (scene-set)
  Vector3 velocity{0.0f};        // units/s, the spring's state
  float cameraSmoothing = 0.2f;  // s, roughly the time the camera needs to catch up

  void Start() override;
  void FixedUpdate() override;

  // One step of the spring from `current` toward `target`; updates `springVelocity`.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& springVelocity, float smoothTime,
                            float deltaTime);
};

}  // namespace ll::game
