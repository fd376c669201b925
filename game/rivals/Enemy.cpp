#include "game/rivals/Enemy.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GameManager.h"

namespace ll::game {
namespace {

constexpr float kAutoJumpProbeLength = 2.0f;
constexpr float kWallSlideFastest = -3.0f;
constexpr float kWallSlideCeiling = 30.0f;
constexpr float kClimbTopLift = 0.5f;
constexpr float kResetPlaybackSpeed = 1.2f;
constexpr float kVaultPush = 3.0f;
constexpr float kSteeringDelay = 0.1f;    // s between a steering step's start and its push
constexpr float kSteeringDeadZone = 1.0f;  // units to either side of the target
constexpr float kSidewaysSpeedCap = 4.0f;  // units/s
const Vector3 kUpPush{0.0f, 1.0f, 0.0f};
const Vector3 kAwayFromLeftWall{0.2f, 1.0f, 0.0f};
const Vector3 kAwayFromRightWall{-0.2f, 1.0f, 0.0f};

}  // namespace

void Enemy::Awake() {
  animatorGrounded = Animator::StringToHash("Grounded");
  animatorLeftWall = Animator::StringToHash("LeftWall");
  animatorRightWall = Animator::StringToHash("RightWall");
  animatorFrontWall = Animator::StringToHash("FrontWall");
  animatorJump = Animator::StringToHash("Jump");
  animatorSlide = Animator::StringToHash("Slide");
}

void Enemy::Start() {
  playerRigidbody = GetComponent<Rigidbody>();
  playerCollider = GetComponent<CapsuleCollider>();
  if (canMove && playerAnimator) playerAnimator->SetBool("CanRun", true);
  leftRotationTarget = AngleAxis(-45.0f, kUp);
  rightRotationTarget = AngleAxis(45.0f, kUp);
  defaultForwardMoveSpeed = forwardMoveSpeed;
  defaultJumpStrength = jumpStrength;
}

void Enemy::SetAnimatorBool(int id, bool value) {
  if (playerAnimator) playerAnimator->SetBool(id, value);
}

void Enemy::FireTrigger(const char* name) {
  if (playerAnimator) playerAnimator->SetTrigger(name);
}

void Enemy::Update() {
  if (!forwarRaycastPosition) return;
  if (Physics::Raycast(forwarRaycastPosition->transform().position(), kForward, kAutoJumpProbeLength, environment) &&
      grounded) {
    StartCoroutine(Jump());
  }
}

void Enemy::CheckPlayerState() {
  GameManager* manager = GameManager::Instance.get();
  const bool started = manager && manager->gameStarted;
  const bool ended = manager && manager->gameEnded;
  const Vector3 low = forwarRaycastPosition ? forwarRaycastPosition->transform().position() : transform().position();
  const Vector3 top = raycastPositionTop ? raycastPositionTop->transform().position() : transform().position();
  const Vector3 self = transform().position();

  onFrontWallSecondary = Physics::Raycast(top, kForward, raycastMaxDistance, environment);
  if (onFrontWallSecondary) forceDirection = kUpPush;
  onFrontWall = Physics::Raycast(low, kForward, raycastMaxDistance, environment);
  if (onFrontWall) forceDirection = kUpPush;

  SetAnimatorBool(animatorFrontWall, onFrontWallSecondary);
  if (onFrontWallSecondary) StartCoroutine(ClimbUp());

  grounded = Physics::Raycast(low, -kUp, raycastMaxDistance, environment);
  SetAnimatorBool(animatorGrounded, grounded);
  if (grounded) {
    canNavigate = false;
    forceDirection = kUpPush;
    if (started) StartCoroutine(LandPuff());
  } else if (!ended) {
    canNavigate = true;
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

void Enemy::ClampVerticalVelocity() {
  if (!playerRigidbody) return;
  Vector3 v = playerRigidbody->velocity();
  v.y = std::clamp(v.y, kWallSlideFastest, kWallSlideCeiling);
  playerRigidbody->setVelocity(v);
}

void Enemy::FixedUpdate() {
  CheckPlayerState();
  StartCoroutine(NavigateToNextPlatform());
  if (canMoveForward && canMove) transform().Translate(kForward * (forwardMoveSpeed * Time::deltaTime()));
  if (grounded || onFrontWall || onRightWall || onLeftWall) {
    if (playerBody) {
      Transform& model = playerBody->transform();
      model.setLocalRotation(Slerp(model.rotation(), IdentityRotation(), rotationSmoothing));
    }
    if (onFrontWall && canMove) MoveUp();
  }
}

void Enemy::OnCollisionEnter(const Collision& collision) {
  Collider* other = collision.collider;
  if (!other || !playerCollider) return;
  if (other->CompareTag("Enemy") || other->CompareTag("Player")) Physics::IgnoreCollision(*playerCollider, *other);
}

void Enemy::MoveUp() {
  ZeroVelocity();
  transform().Translate(kUp * (upMoveSpeed * Time::deltaTime()));
}

void Enemy::ResetMovementValues() {
  forwardMoveSpeed = defaultForwardMoveSpeed;
  jumpStrength = defaultJumpStrength;
  if (playerAnimator) playerAnimator->speed = kResetPlaybackSpeed;
}

void Enemy::ZeroVelocity() {
  if (playerRigidbody) playerRigidbody->setVelocity(Vector3(0.0f));
}

void Enemy::Push(Vector3 impulse) {
  if (playerRigidbody) playerRigidbody->AddForce(impulse, ForceMode::Impulse);
}

void Enemy::TurnModelToward(Quaternion target) {
  if (!playerBody) return;
  Transform& model = playerBody->transform();
  model.setLocalRotation(Slerp(model.rotation(), target, rotationSmoothing));
}

Routine Enemy::NavigateToNextPlatform() {
  if (!nearestPlatform || !canMove) co_return;
  co_await WaitForSeconds{kSteeringDelay};
  if (!canNavigate || onLeftWall || onRightWall || onFrontWall || !nearestPlatform) co_return;
  const Vector3 target = nearestPlatform->transform().position();
  const float lx = transform().InverseTransformPoint(target).x;
  const float dist = glm::distance(transform().position(), target);
  if (lx < -kSteeringDeadZone || lx > kSteeringDeadZone) {
    const float side = lx < 0.0f ? -1.0f : 1.0f;
    TurnModelToward(side < 0.0f ? leftRotationTarget : rightRotationTarget);
    if (playerRigidbody) {
      playerRigidbody->AddForce(kRight * (side * jumpStrength * Time::deltaTime() * smoothTranslation * dist),
                                ForceMode::Acceleration);
      Vector3 v = playerRigidbody->velocity();
      v.x = std::clamp(v.x, -kSidewaysSpeedCap, kSidewaysSpeedCap);
      playerRigidbody->setVelocity(v);
    }
  } else {
    TurnModelToward(IdentityRotation());
  }
}

Routine Enemy::Jump() {
  if (!canJump) co_return;
  canNavigate = true;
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
  co_await WaitForSeconds{0.2f};
  if (jumpStrength > defaultJumpStrength) jumpStrength = defaultJumpStrength;
  canJump = true;
}

Routine Enemy::ClimbUp() {
  if (!canClimb) co_return;
  ResetMovementValues();
  ZeroVelocity();
  canMoveForward = false;
  canClimb = false;
  if (playerRigidbody) playerRigidbody->useGravity = false;
  onFrontWall = true;
  SetAnimatorBool(animatorFrontWall, true);
  co_await WaitUntil{[this] { return !onFrontWall; }};
  StartCoroutine(JumpOverObstacles());
  transform().Translate(kUp * kClimbTopLift);
  SetAnimatorBool(animatorFrontWall, false);
  if (playerRigidbody) playerRigidbody->useGravity = true;
  canMoveForward = true;
  canClimb = true;
}

Routine Enemy::JumpOverObstacles() {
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

Routine Enemy::PerformSlide() {
  if (!canSlide) co_return;
  canSlide = false;
  FireTrigger("Slide");
  co_await WaitForSeconds{0.5f};
  canSlide = true;
}

Routine Enemy::LandPuff() {
  if (!canPuff) co_return;
  canPuff = false;
  if (landPuff) {
    landPuff->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    landPuff->Play();
  }
  co_await WaitUntil{[this] { return !grounded; }};
  canPuff = true;
}

Routine Enemy::Vault() {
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
