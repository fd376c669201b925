#include "game/runner/PlayerScript.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FloatingJoystick.h"

namespace ll::game {
namespace {

constexpr float kGroundRayLength = 0.35f;  // units, from the lower sensor point down
constexpr float kJumpGateSeconds = 0.1f;

}  // namespace

void PlayerScript::Start() {
  CaptureDefaults();
  leftRotationTarget = AngleAxis(-45.0f, kUp);
  rightRotationTarget = AngleAxis(45.0f, kUp);
  frontRotationTargetLeft = AngleAxis(20.0f, kForward);
  frontRotationTargetRight = AngleAxis(-20.0f, kForward);
  defaultStrafeSpeed = strafeSpeed;
}

void PlayerScript::CheckPlayerState() {
  const Vector3 bottom = SensorPosition(raycastPositionBottom.get());
  const Vector3 top = SensorPosition(raycastPositionTop.get());

  // The order matters: each hit overwrites forceDirection, and the side rays read `grounded`.
  onFrontWall = Ray(bottom, kForward, raycastMaxDistance);
  if (onFrontWall) forceDirection = racer::kUpPush;

  onFrontWallSecondary = Ray(top, kForward, raycastMaxDistance);
  SetAnimatorBool(animatorFrontWall, onFrontWallSecondary);
  if (onFrontWallSecondary) {
    forceDirection = racer::kUpPush;
    if (canClimb) StartCoroutine(ClimbUp());  // a climb under way ignores a second start anyway
    ResetMovementValues();
  }

  grounded = Ray(bottom, -kUp, kGroundRayLength);
  SetAnimatorBool(animatorGrounded, grounded);
  if (grounded) {
    forceDirection = racer::kUpPush;
    // Started only when it would run: a routine that returns at once still costs a frame each step.
    if (RaceStarted() && canPuff) StartCoroutine(LandPuff());
  }

  SenseSideWalls();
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
  const bool held = RacePaused();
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
  FaceFromStick(s);
}

void PlayerScript::FaceFromStick(float s) {
  if (s >= -kFacingDeadZone && s <= kFacingDeadZone) {
    TurnModelToward(IdentityRotation(), false);
    return;
  }
  const bool left = s < 0.0f;
  if (onFrontWall) {
    TurnModelToward(left ? frontRotationTargetLeft : frontRotationTargetRight, false);
  } else if (!onLeftWall && !onRightWall) {
    TurnModelToward(left ? leftRotationTarget : rightRotationTarget, false);
  }
}

void PlayerScript::ResetMovementValues() {
  strafeSpeed = defaultStrafeSpeed;
  forwardMoveSpeed = defaultForwardMoveSpeed;
  jumpStrength = defaultJumpStrength;
  SetPlaybackSpeed(racer::kResetPlaybackSpeed);
  if (speedEffect) {
    speedEffect->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    speedEffect->main().maxParticles = 0;
  }
  if (trailEffect) trailEffect->SetActive(false);
}

Routine PlayerScript::Jump() {
  if (!canJump) co_return;
  RestartJumpDust();
  CountJump();
  TakeOff(jumpStrength, anim::kJump);
  co_await WaitForSeconds{kJumpGateSeconds};
  LandJumpGate();  // extra strength from a booster lasts for one jump
}

Routine PlayerScript::ClimbUp() {
  if (!canClimb) co_return;
  GripWall();
  // Sensing resets the movement values in every step of the climb; the head clearing the top ends it.
  co_await WaitUntil{[this] { return !onFrontWallSecondary; }};
  TopOutWall();
  strafeSpeed = defaultStrafeSpeed;
}

}  // namespace ll::game
