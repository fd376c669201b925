#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"

namespace ll {
class Animator;
class FloatingJoystick;
class ParticleSystem;
class Rigidbody;
}  // namespace ll

namespace ll::game {

// The player's racer. It runs forward by itself, steers with the stick, senses ground and walls
// with five short rays every physics step and performs its parkour moves as timed routines.
class PlayerScript : public Behaviour {
 public:
  // Move gates: a move that finds its gate closed does nothing.
  bool canClimb = true;
  bool canJump = true;
  bool canMoveForward = true;
  bool canSlide = true;
  bool canPuff = true;
  bool canVault = true;
  bool canMove = true;  // master switch for running and free steering (the race manager's)

  Ref<FloatingJoystick> joystick;  // handed over by the race interface at scene start

  float forwardMoveSpeed = 0.0f;         // units/s, raised by obstacles
  float defaultForwardMoveSpeed = 0.0f;  // units/s, the scene's value
  float upMoveSpeed = 0.0f;              // units/s, climbing lift
  float raycastMaxDistance = 0.0f;       // units, front and side rays
  int environment = ~0;                  // layer mask of course geometry
  float strafeSpeed = 0.0f;              // units/s sideways
  float defaultStrafeSpeed = 0.0f;
  float jumpStrength = 0.0f;             // impulse of a jump
  float defaultJumpStrength = 0.0f;
  float obstaclesJumpStrength = 0.0f;    // impulse of a hurdle jump
  float rotationSmoothing = 0.0f;        // 0..1 of the way to the target facing per physics step

  Quaternion leftRotationTarget = IdentityRotation();
  Quaternion rightRotationTarget = IdentityRotation();
  Quaternion frontRotationTargetLeft = IdentityRotation();
  Quaternion frontRotationTargetRight = IdentityRotation();

  Ref<GameObject> lastCheckpoint;  // where a fall returns the runner

  bool grounded = false;
  bool onLeftWall = false;
  bool onRightWall = false;
  bool onFrontWall = false;
  bool onFrontWallSecondary = false;
  Vector3 forceDirection{0.0f};  // direction of every jump push (world)

  int animatorGrounded = 0, animatorLeftWall = 0, animatorRightWall = 0, animatorFrontWall = 0,
      animatorJump = 0, animatorSlide = 0;

  Ref<GameObject> raycastPositionBottom;  // lower sensor point, near the feet, in front
  Ref<GameObject> raycastPositionTop;     // upper sensor point, at head height
  Ref<Rigidbody> playerRigidbody;
  Ref<Animator> playerAnimator;  // of the character model (the race manager sets it)
  Ref<GameObject> playerBody;    // the visible character model
  Ref<ParticleSystem> jumpPuff, landPuff, speedEffect, speedUpEffect;
  Ref<GameObject> trailEffect;
  Ref<ParticleSystem> confettiEffect, fallingConfetti;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void CheckPlayerState();
  void MoveUp();
  void ResetMovementValues();

  Routine Jump();
  Routine ClimbUp();
  Routine JumpOverObstacles();
  Routine PerformSlide();
  Routine LandPuff();
  Routine Vault();

 private:
  bool RaceHeld() const;
  void SetAnimatorBool(int id, bool value);
  void FireTrigger(const char* name);
  void ClampVerticalVelocity();
  void Push(Vector3 impulse);
  void ZeroVelocity();
  void TurnModelToward(Quaternion target);
  Quaternion FacingTarget(float stick) const;
};

}  // namespace ll::game
