#pragma once
#include "game/racers/Racer.h"

namespace ll {
class FloatingJoystick;
}

namespace ll::game {

// The player's racer. It runs forward by itself, steers with the stick, senses ground and walls
// with five short rays every physics step and performs its parkour moves as timed routines.
class PlayerScript : public Racer {
 public:
  PlayerScript() { canMove = true; }

  // Stick deflection either side of 0 within which the model keeps facing straight ahead: a steer
  // past it is one the player sees the runner answer.
  static constexpr float kFacingDeadZone = 0.2f;

  using Racer::canClimb;
  using Racer::canJump;
  using Racer::canMoveForward;
  using Racer::canPuff;
  using Racer::canSlide;
  using Racer::canVault;
  using Racer::defaultForwardMoveSpeed;
  using Racer::defaultJumpStrength;
  using Racer::forceDirection;

  Ref<FloatingJoystick> joystick;  // handed over by the race interface at scene start
  float strafeSpeed = 0.0f;        // units/s sideways at full stick
  float defaultStrafeSpeed = 0.0f;

  Quaternion leftRotationTarget = IdentityRotation();
  Quaternion rightRotationTarget = IdentityRotation();
  Quaternion frontRotationTargetLeft = IdentityRotation();
  Quaternion frontRotationTargetRight = IdentityRotation();

  Ref<GameObject> raycastPositionBottom;  // lower sensor point, near the feet, in front
  Ref<ParticleSystem> speedEffect, speedUpEffect;
  Ref<GameObject> trailEffect;
  Ref<ParticleSystem> confettiEffect, fallingConfetti;

  void Start() override;
  void FixedUpdate() override;

  void CheckPlayerState();
  void ResetMovementValues() override;
  Routine Jump() override;
  Routine ClimbUp();

 protected:
  GameObject* LowerSensor() const override { return raycastPositionBottom.get(); }

 private:
  void FaceFromStick(float stick);
};

}  // namespace ll::game
