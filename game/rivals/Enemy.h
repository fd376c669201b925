#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"

namespace ll {
class Animator;
class CapsuleCollider;
class ParticleSystem;
class Rigidbody;
}  // namespace ll

namespace ll::game {

// A computer rival: the runner's movement model without the stick. It runs straight, senses with
// five rays, climbs and wall-runs, and while airborne pushes itself toward the platform the last
// checkpoint drew for it.
class Enemy : public Behaviour {
 public:
  bool canNavigate = false;  // mid-air steering allowed; cleared on the ground
  bool canMove = false;      // master switch, driven by the race manager

  float forwardMoveSpeed = 0.0f;  // units/s
  float upMoveSpeed = 0.0f;       // units/s, climbing lift
  float raycastMaxDistance = 0.0f;  // units, all five sensing rays
  int environment = ~0;           // layer mask of course geometry
  float jumpStrength = 0.0f;      // jump push, and gain of mid-air steering
  float obstaclesJumpStrength = 0.0f;
  float rotationSmoothing = 0.0f;  // 0..1 per update
  Ref<GameObject> nearestPlatform;  // target of mid-air steering
  float smoothTranslation = 0.0f;   // second gain of mid-air steering
  Ref<GameObject> lastCheckpoint;

  bool grounded = false;
  bool onLeftWall = false;
  bool onRightWall = false;
  bool onFrontWall = false;
  bool onFrontWallSecondary = false;

  int animatorGrounded = 0, animatorLeftWall = 0, animatorRightWall = 0, animatorFrontWall = 0,
      animatorJump = 0, animatorSlide = 0;

  Ref<GameObject> forwarRaycastPosition;  // lower sensor point: front, ground and probe rays
  Ref<GameObject> raycastPositionTop;     // upper sensor point
  Ref<Rigidbody> playerRigidbody;
  Ref<Animator> playerAnimator;
  Ref<CapsuleCollider> playerCollider;
  Ref<GameObject> playerBody;
  Ref<ParticleSystem> jumpPuff, landPuff;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

  void CheckPlayerState();
  void MoveUp();
  void ResetMovementValues();

  Routine NavigateToNextPlatform();
  Routine Jump();
  Routine ClimbUp();
  Routine JumpOverObstacles();
  Routine PerformSlide();
  Routine LandPuff();
  Routine Vault();

  Vector3 forceDirectionForTests() const { return forceDirection; }

 private:
  void SetAnimatorBool(int id, bool value);
  void FireTrigger(const char* name);
  void ClampVerticalVelocity();
  void Push(Vector3 impulse);
  void ZeroVelocity();
  void TurnModelToward(Quaternion target);

  bool canClimb = true;
  bool canJump = true;
  bool canMoveForward = true;
  bool canSlide = true;
  bool canPuff = true;
  bool canVault = true;
  float defaultForwardMoveSpeed = 0.0f;
  float defaultJumpStrength = 0.0f;
  Quaternion leftRotationTarget = IdentityRotation();
  Quaternion rightRotationTarget = IdentityRotation();
  Vector3 forceDirection{0.0f};
};

}  // namespace ll::game
