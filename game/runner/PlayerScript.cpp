#include "game/runner/PlayerScript.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/race/GameManager.h"

namespace ll::game {
namespace {

constexpr float kGroundRayLength = 0.35f;   // units, from the lower sensor point down
constexpr float kAutoJumpProbeLength = 2.0f;  // units, from the lower sensor point forward
constexpr float kWallSlideFastest = -3.0f;  // units/s, vertical speed floor against a side wall
constexpr float kWallSlideCeiling = 30.0f;
constexpr float kClimbTopLift = 0.5f;       // units, added at the top of a wall
constexpr float kResetPlaybackSpeed = 1.2f;
constexpr float kVaultPush = 3.0f;
constexpr float kFacingDeadZone = 0.2f;
const Vector3 kUpPush{0.0f, 1.0f, 0.0f};
const Vector3 kAwayFromLeftWall{0.2f, 1.0f, 0.0f};
const Vector3 kAwayFromRightWall{-0.2f, 1.0f, 0.0f};

Quaternion AboutUp(float degrees) { return AngleAxis(degrees, kUp); }
Quaternion AboutForward(float degrees) { return AngleAxis(degrees, kForward); }

}  // namespace

void PlayerScript::Awake() {
  animatorGrounded = Animator::StringToHash("Grounded");
  animatorLeftWall = Animator::StringToHash("LeftWall");
  animatorRightWall = Animator::StringToHash("RightWall");
  animatorFrontWall = Animator::StringToHash("FrontWall");
  animatorJump = Animator::StringToHash("Jump");
  animatorSlide = Animator::StringToHash("Slide");
}

void PlayerScript::Start() {
  playerRigidbody = GetComponent<Rigidbody>();
  leftRotationTarget = AboutUp(-45.0f);
  rightRotationTarget = AboutUp(45.0f);
  frontRotationTargetLeft = AboutForward(20.0f);
  frontRotationTargetRight = AboutForward(-20.0f);
  defaultForwardMoveSpeed = forwardMoveSpeed;
  defaultJumpStrength = jumpStrength;
  defaultStrafeSpeed = strafeSpeed;
}

bool PlayerScript::RaceHeld() const {
  GameManager* manager = GameManager::Instance.get();
  return manager && manager->gamePaused;
}

void PlayerScript::SetAnimatorBool(int id, bool value) {
  if (playerAnimator) playerAnimator->SetBool(id, value);
}

void PlayerScript::FireTrigger(const char* name) {
  if (playerAnimator) playerAnimator->SetTrigger(name);
}

void PlayerScript::Update() {
  if (!raycastPositionBottom) return;
  if (Physics::Raycast(raycastPositionBottom->transform().position(), kForward, kAutoJumpProbeLength, environment) &&
      grounded) {
    StartCoroutine(Jump());
  }
}

void PlayerScript::CheckPlayerState() {
  const bool started = GameManager::Instance && GameManager::Instance->gameStarted;
  const Vector3 bottom = raycastPositionBottom ? raycastPositionBottom->transform().position() : transform().position();
  const Vector3 top = raycastPositionTop ? raycastPositionTop->transform().position() : transform().position();
  const Vector3 self = transform().position();

  // The order matters: each hit overwrites forceDirection, and the side rays read `grounded`.
  onFrontWall = Physics::Raycast(bottom, kForward, raycastMaxDistance, environment);
  if (onFrontWall) forceDirection = kUpPush;

  onFrontWallSecondary = Physics::Raycast(top, kForward, raycastMaxDistance, environment);
  SetAnimatorBool(animatorFrontWall, onFrontWallSecondary);
  if (onFrontWallSecondary) {
    forceDirection = kUpPush;
    StartCoroutine(ClimbUp());
    ResetMovementValues();
  }

  grounded = Physics::Raycast(bottom, -kUp, kGroundRayLength, environment);
  SetAnimatorBool(animatorGrounded, grounded);
  if (grounded) {
    forceDirection = kUpPush;
    if (started) StartCoroutine(LandPuff());
  }

  onLeftWall = Physics::Raycast(self, -kRight, raycastMaxDistance, environment);
  SetAnimatorBool(animatorLeftWall, onLeftWall);
  if (onLeftWall) {
    if (!grounded) ClampVerticalVelocity();
    forceDirection = kAwayFromLeftWall;
  }

  onRightWall = Physics::Raycast(self, kRight, raycastMaxDistance, environment);
  SetAnimatorBool(animatorRightWall, onRightWall);
  if (onRightWall) {
    if (!grounded) ClampVerticalVelocity();
    forceDirection = kAwayFromRightWall;
  }
}

void PlayerScript::ClampVerticalVelocity() {
  if (!playerRigidbody) return;
  Vector3 v = playerRigidbody->velocity();
  v.y = std::clamp(v.y, kWallSlideFastest, kWallSlideCeiling);
  playerRigidbody->setVelocity(v);
}

void PlayerScript::FixedUpdate() {
  const float dt = Time::deltaTime();
  float s = joystick ? joystick->Horizontal() : 0.0f;  // a missing stick reads as a stick at rest
  float h = Input::GetAxis("Horizontal");

  CheckPlayerState();

  if (onRightWall) {
    s = std::clamp(s, -1.0f, 0.0f);
    h = std::clamp(h, -1.0f, 0.0f);
  } else if (onLeftWall) {
    s = std::clamp(s, 0.0f, 1.0f);
    h = std::clamp(h, 0.0f, 1.0f);
  } else if (!canMove) {
    s = 0.0f;
  }

  // While paused or after the finish nothing moves the runner: no lift, no strafing.
  const bool held = RaceHeld();
  if (canMoveForward && canMove) transform().Translate(kForward * (forwardMoveSpeed * dt));
  if ((onFrontWall || onFrontWallSecondary) && !held) MoveUp();
  if (!grounded && !onRightWall && !onLeftWall && !onFrontWall && playerRigidbody) {
    Vector3 v = playerRigidbody->velocity();
    v.x = 0.0f;
    playerRigidbody->setVelocity(v);
  }
  if (!held) {
    transform().Translate(kRight * (strafeSpeed * dt * s));
    transform().Translate(kRight * (strafeSpeed * dt * h));
  }

  const bool onSideWall = onLeftWall || onRightWall;
  if (s < -kFacingDeadZone || s > kFacingDeadZone) {
    const bool left = s < 0.0f;
    if (onFrontWall) {
      TurnModelToward(left ? frontRotationTargetLeft : frontRotationTargetRight);
    } else if (!onSideWall) {
      TurnModelToward(left ? leftRotationTarget : rightRotationTarget);
    }
  } else {
    TurnModelToward(IdentityRotation());
  }
}

void PlayerScript::TurnModelToward(Quaternion target) {
  if (!playerBody) return;
  Transform& model = playerBody->transform();
  model.setRotation(Slerp(model.rotation(), target, rotationSmoothing));
}

void PlayerScript::MoveUp() {
  ZeroVelocity();
  transform().Translate(kUp * (upMoveSpeed * Time::deltaTime()));
}

void PlayerScript::ResetMovementValues() {
  strafeSpeed = defaultStrafeSpeed;
  forwardMoveSpeed = defaultForwardMoveSpeed;
  jumpStrength = defaultJumpStrength;
  if (playerAnimator) playerAnimator->speed = kResetPlaybackSpeed;
  if (speedEffect) {
    speedEffect->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    speedEffect->main().maxParticles = 0;
  }
  if (trailEffect) trailEffect->SetActive(false);
}

void PlayerScript::ZeroVelocity() {
  if (playerRigidbody) playerRigidbody->setVelocity(Vector3(0.0f));
}

void PlayerScript::Push(Vector3 impulse) {
  if (playerRigidbody) playerRigidbody->AddForce(impulse, ForceMode::Impulse);
}

Routine PlayerScript::Jump() {
  if (!canJump) co_return;
  ZeroVelocity();
  if (jumpPuff) {
    jumpPuff->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    jumpPuff->Play();
  }
  canJump = false;
  Push(forceDirection * jumpStrength);
  grounded = false;
  SetAnimatorBool(animatorGrounded, false);
  FireTrigger("Jump");
  co_await WaitForSeconds{0.1f};
  // Extra strength from a booster lasts for one jump.
  if (jumpStrength > defaultJumpStrength) jumpStrength = defaultJumpStrength;
  canJump = true;
}

Routine PlayerScript::ClimbUp() {
  if (!canClimb) co_return;
  ZeroVelocity();
  canMoveForward = false;
  canClimb = false;
  if (playerRigidbody) playerRigidbody->useGravity = false;
  onFrontWall = true;
  SetAnimatorBool(animatorFrontWall, true);
  co_await WaitUntil{[this] { return !onFrontWallSecondary; }};
  StartCoroutine(JumpOverObstacles());
  transform().Translate(kUp * kClimbTopLift);
  SetAnimatorBool(animatorFrontWall, false);
  if (playerRigidbody) playerRigidbody->useGravity = true;
  canMoveForward = true;
  canClimb = true;
  strafeSpeed = defaultStrafeSpeed;
}

Routine PlayerScript::JumpOverObstacles() {
  if (!canJump) co_return;
  ZeroVelocity();
  canJump = false;
  Push(forceDirection * obstaclesJumpStrength);
  grounded = false;
  SetAnimatorBool(animatorGrounded, false);
  FireTrigger("JumpOverObstacles");
  co_await WaitForSeconds{0.3f};
  canJump = true;
}

Routine PlayerScript::PerformSlide() {
  if (!canSlide) co_return;
  canSlide = false;
  FireTrigger("Slide");
  co_await WaitForSeconds{0.5f};
  canSlide = true;
}

Routine PlayerScript::LandPuff() {
  if (!canPuff) co_return;
  canPuff = false;
  if (landPuff) {
    landPuff->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    landPuff->Play();
  }
  co_await WaitUntil{[this] { return !grounded; }};
  canPuff = true;
}

Routine PlayerScript::Vault() {
  if (!canVault) co_return;
  canVault = false;
  canJump = false;
  FireTrigger("Vault");
  Push(forceDirection * kVaultPush);
  co_await WaitForSeconds{0.3f};
  canVault = true;
  canJump = true;
}

}  // namespace ll::game
