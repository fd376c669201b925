#include "game/rivals/Enemy.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace ll::game {
namespace {

constexpr float kJumpGateSeconds = 0.2f;
constexpr float kSteeringDelay = 0.1f;     // s between a steering step's start and its push
constexpr float kSteeringDeadZone = 1.0f;  // units to either side of the target
constexpr float kSidewaysSpeedCap = 4.0f;  // units/s

}  // namespace

void Enemy::Start() {
  playerCollider = GetComponent<CapsuleCollider>();
  CaptureDefaults();
  if (canMove && playerAnimator) playerAnimator->SetBool(anim::kCanRun, true);
  leftRotationTarget = AngleAxis(-45.0f, kUp);
  rightRotationTarget = AngleAxis(45.0f, kUp);
}

void Enemy::CheckPlayerState() {
  const Vector3 low = SensorPosition(forwarRaycastPosition.get());
  const Vector3 top = SensorPosition(raycastPositionTop.get());

  onFrontWallSecondary = Ray(top, kForward, raycastMaxDistance);
  if (onFrontWallSecondary) forceDirection = racer::kUpPush;
  onFrontWall = Ray(low, kForward, raycastMaxDistance);
  if (onFrontWall) forceDirection = racer::kUpPush;

  SetAnimatorBool(animatorFrontWall, onFrontWallSecondary);
  if (onFrontWallSecondary && canClimb) StartCoroutine(ClimbUp());

  grounded = Ray(low, -kUp, raycastMaxDistance);
  SetAnimatorBool(animatorGrounded, grounded);
  if (grounded) {
    canNavigate = false;
    forceDirection = racer::kUpPush;
    // Started only when it would run: a routine that returns at once still costs a frame each step.
    if (RaceStarted() && canPuff) StartCoroutine(LandPuff());
  } else if (!RaceEnded()) {
    canNavigate = true;
  }

  SenseSideWalls();
}

void Enemy::FixedUpdate() {
  CheckPlayerState();
  if (nearestPlatform && canMove) StartSteeringStep();
  if (canMoveForward && canMove) transform().Translate(kForward * (forwardMoveSpeed * Time::deltaTime()));
  if (grounded || onFrontWall || onRightWall || onLeftWall) {
    TurnModelToward(IdentityRotation(), true);
    if (onFrontWall && canMove) MoveUp();
  }
}

void Enemy::OnCollisionEnter(const Collision& collision) {
  Collider* other = collision.collider;
  if (!other || !playerCollider) return;
  if (other->CompareTag("Enemy") || other->CompareTag("Player")) Physics::IgnoreCollision(*playerCollider, *other);
}

void Enemy::ResetMovementValues() {
  forwardMoveSpeed = defaultForwardMoveSpeed;
  jumpStrength = defaultJumpStrength;
  SetPlaybackSpeed(racer::kResetPlaybackSpeed);
}

// Every physics step files one push, made a short delay later: a timer, since a routine that
// only waits once would cost a coroutine every step for every rival.
void Enemy::StartSteeringStep() {
  StartTimer(kSteeringDelay, [](Behaviour& self) { static_cast<Enemy&>(self).NavigateToNextPlatform(); });
}

void Enemy::NavigateToNextPlatform() {
  if (!canNavigate || onLeftWall || onRightWall || onFrontWall || !nearestPlatform) return;
  const Vector3 target = nearestPlatform->transform().position();
  const float lx = transform().InverseTransformPoint(target).x;
  if (lx >= -kSteeringDeadZone && lx <= kSteeringDeadZone) {
    TurnModelToward(IdentityRotation(), true);
    return;
  }
  const float side = lx < 0.0f ? -1.0f : 1.0f;
  TurnModelToward(side < 0.0f ? leftRotationTarget : rightRotationTarget, true);
  if (!playerRigidbody) return;
  // The push grows with the distance to the target (in all three dimensions) and with the jump
  // strength, so a boosted rival steers harder too.
  const float dist = glm::distance(transform().position(), target);
  playerRigidbody->AddForce(kRight * (side * jumpStrength * Time::deltaTime() * smoothTranslation * dist),
                            ForceMode::Acceleration);
  Vector3 v = playerRigidbody->velocity();
  v.x = std::clamp(v.x, -kSidewaysSpeedCap, kSidewaysSpeedCap);
  playerRigidbody->setVelocity(v);
}

Routine Enemy::Jump() {
  if (!canJump) co_return;
  canNavigate = true;  // steering may act before the ground ray is cast again
  RestartJumpDust();
  CountJump();
  TakeOff(jumpStrength, anim::kJump);
  co_await WaitForSeconds{kJumpGateSeconds};
  LandJumpGate();
}

Routine Enemy::ClimbUp() {
  if (!canClimb) co_return;
  ResetMovementValues();  // any boost is lost when a climb begins
  GripWall();
  // The lower front ray passing over the top ends it.
  co_await WaitUntil{[this] { return !onFrontWall; }};
  TopOutWall();
}

}  // namespace ll::game
