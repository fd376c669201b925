/*
 * Turns sensing into movement for a racer: each physics step the derived racer casts its front and
 * ground rays, then SenseSideWalls, and these leave `grounded`, the wall flags and
 * `forceDirection` behind. The jump, hurdle and vault then push along whatever direction was set
 * last, so sensing order decides where a racer flies. Moves are coroutines guarded by gate flags:
 * each closes its gate before its first wait and opens it after, which makes repeated triggers
 * harmless. CaptureDefaults has to run before a boost changes the speeds, because resets return to
 * the values it saved.
 */
#include "game/racers/Racer.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/course/DistanceMeter.h"
#include "game/race/GameManager.h"

namespace ll::game {
namespace {

constexpr float kWallSlideFastest = -3.0f;  // units/s, vertical speed floor against a side wall
constexpr float kWallSlideCeiling = 30.0f;
constexpr const char* kSideWallName = "SideWall";  // the name every course gives its side walls
constexpr float kVaultPush = 3.0f;                 // N·s, whatever the racer's jump strength
// Not unit vectors: a strength of 10 pushes 10 up and 2 sideways, so leaning away costs no height.
const Vector3 kAwayFromLeftWall{0.2f, 1.0f, 0.0f};
const Vector3 kAwayFromRightWall{-0.2f, 1.0f, 0.0f};
const int kAnimatorFinished = Animator::StringToHash(anim::kFinished);
const int kAnimatorWon = Animator::StringToHash(anim::kWon);

// The end window's rule: the runner won when it finished first. No rival ever has: one that
// finishes leaves the course at the flag, and the others had not got there.
bool WonTheRace(const Racer& racer) {
  if (!racer.CompareTag("Player")) return false;
  // A player without a meter counts as not having won.
  const auto* meter = racer.GetComponent<DistanceMeter>();
  return meter && meter->positionInRace == 1;
}

bool IsSideWall(const RaycastHit& hit) { return hit.collider && hit.collider->gameObject().name() == kSideWallName; }

}  // namespace

void Racer::Awake() {
  animatorGrounded = Animator::StringToHash(anim::kGrounded);
  animatorLeftWall = Animator::StringToHash(anim::kLeftWall);
  animatorRightWall = Animator::StringToHash(anim::kRightWall);
  animatorFrontWall = Animator::StringToHash(anim::kFrontWall);
  animatorJump = Animator::StringToHash(anim::kJump);
  animatorSlide = Animator::StringToHash(anim::kSlide);
}

void Racer::CaptureDefaults() {
  playerRigidbody = GetComponent<Rigidbody>();
  defaultForwardMoveSpeed = forwardMoveSpeed;
  defaultJumpStrength = jumpStrength;
}

// Without a race manager all three answers are false: not started, not ended, not paused.
bool Racer::RaceStarted() const { return GameManager::Instance && GameManager::Instance->gameStarted; }
bool Racer::RaceEnded() const { return GameManager::Instance && GameManager::Instance->gameEnded; }
bool Racer::RacePaused() const { return GameManager::Instance && GameManager::Instance->gamePaused; }

Vector3 Racer::SensorPosition(const GameObject* sensor) const {
  return sensor ? sensor->transform().position() : transform().position();
}

bool Racer::Ray(Vector3 origin, Vector3 direction, float length, RaycastHit* hit) const {
  // The world is looked up once and kept, so a racer has to stay in the scene where it cast its
  // first ray.
  if (!physicsWorld_) physicsWorld_ = &PhysicsWorld::Of(gameObject().scene());
  return physicsWorld_->Raycast(origin, direction, length, environment, hit);
}

void Racer::Update() {
  if (RaceEnded()) {
    SetAnimatorBool(kAnimatorWon, WonTheRace(*this));
    SetAnimatorBool(kAnimatorFinished, true);
  }
  GameObject* lower = LowerSensor();
  if (!lower) return;
  // `grounded` comes from the last physics step. Taking off clears both it and `canJump`, so the
  // following frames do not start a second jump at the same wall.
  if (Ray(lower->transform().position(), kForward, racer::kAutoJumpProbeLength) && grounded && canJump) {
    StartCoroutine(Jump());
  }
}

// Rays 4 and 5: they read the `grounded` that the ground ray has just set, and with walls on
// both sides the right one decides the push.
void Racer::SenseSideWalls() {
  const Vector3 self = transform().position();
  bool slowed = false;
  RaycastHit left, right;  // what the rays met, for the wall-run tally
  onLeftWall = Ray(self, -kRight, raycastMaxDistance, &left);
  if (onLeftWall) {
    if (!grounded) slowed = ClampVerticalVelocity();
    // Set on the ground as well, so a jump begun beside a wall also leans away and is tallied as a
    // wall jump.
    forceDirection = kAwayFromLeftWall;
  }
  SetAnimatorBool(animatorLeftWall, onLeftWall);

  onRightWall = Ray(self, kRight, raycastMaxDistance, &right);
  if (onRightWall) {
    // The clamp must run first and the old result be kept: falling at -8, the left wall's clamp
    // sets -3 and returns true, then this one finds -3 and returns false.
    if (!grounded) slowed = ClampVerticalVelocity() || slowed;
    forceDirection = kAwayFromRightWall;
  }
  SetAnimatorBool(animatorRightWall, onRightWall);

  // The tally counts a run against a side wall, never the side of a platform the racer falls past.
  const bool besideSideWall = (onLeftWall && IsSideWall(left)) || (onRightWall && IsSideWall(right));
  const bool wallRunning = !grounded && (onLeftWall || onRightWall) && RaceStarted() && besideSideWall;
  // Counts only the step in which the run begins; the flag from the last step blocks the rest.
  if (wallRunning && !wallRunning_) ++moves.wallRuns;
  if (slowed && wallRunning && !wallSliding_) ++moves.wallSlides;
  wallRunning_ = wallRunning;
  // Stays set until the wall run ends, so a fall held back in several separate steps of one run is
  // one slide.
  wallSliding_ = wallRunning && (slowed || wallSliding_);
}

void Racer::SetAnimatorBool(int id, bool value) {
  // One look-up of the handle, not two: racers set several parameters every physics step.
  if (Animator* animator = playerAnimator.get()) animator->SetBool(id, value);
}

void Racer::FireTrigger(const char* name) {
  if (Animator* animator = playerAnimator.get()) animator->SetTrigger(name);
}

void Racer::SetPlaybackSpeed(float speed) {
  if (Animator* animator = playerAnimator.get()) animator->speed = speed;
}

// A vertical speed of -8 becomes -3 and returns true; 40 becomes 30 and returns false, since only
// a slowed fall counts as sliding.
bool Racer::ClampVerticalVelocity() {
  Rigidbody* body = playerRigidbody.get();
  if (!body) return false;
  Vector3 v = body->velocity();
  const bool slowed = v.y < kWallSlideFastest;
  v.y = std::clamp(v.y, kWallSlideFastest, kWallSlideCeiling);
  body->setVelocity(v);
  return slowed;
}

void Racer::ZeroVelocity() {
  if (Rigidbody* body = playerRigidbody.get()) body->setVelocity(Vector3(0.0f));
}

void Racer::Push(Vector3 impulse) {
  if (Rigidbody* body = playerRigidbody.get()) body->AddForce(impulse, ForceMode::Impulse);
}

void Racer::UseGravity(bool on) {
  if (Rigidbody* body = playerRigidbody.get()) body->useGravity = on;
}

void Racer::RestartJumpDust() {
  if (!jumpPuff) return;
  // Dust already in the air fades out naturally; only the emission starts over.
  jumpPuff->Stop(true, ParticleSystemStopBehavior::StopEmitting);
  jumpPuff->Play();
}

void Racer::TurnModelToward(Quaternion target, bool asLocalRotation) {
  GameObject* body = playerBody.get();
  if (!body) return;
  Transform& model = body->transform();
  // Covers a share of the remaining angle per call: with a smoothing of 0.1, 45 degrees shrink to
  // 40.5, then 36.45.
  const Quaternion turned = Slerp(model.rotation(), target, rotationSmoothing);
  if (asLocalRotation) {
    model.setLocalRotation(turned);
  } else {
    model.setRotation(turned);
  }
}

void Racer::MoveUp() {
  // Clears the fall speed gathered since the last step, so the climb rate depends on `upMoveSpeed`
  // alone.
  ZeroVelocity();
  transform().Translate(kUp * (upMoveSpeed * Time::deltaTime()));
}

void Racer::TakeOff(float strength, const char* trigger) {
  // An impulse adds to the current velocity; starting from rest gives the same jump whether the
  // racer was falling or rising.
  ZeroVelocity();
  canJump = false;
  Push(forceDirection * strength);
  grounded = false;
  SetAnimatorBool(animatorGrounded, false);
  FireTrigger(trigger);
}

void Racer::CountJump() {
  // Exact comparison works because sensing sets x to 0 or to plus or minus 0.2.
  if (forceDirection.x != 0.0f) {
    ++moves.wallJumps;
  } else {
    ++moves.jumps;
  }
}

void Racer::LandJumpGate() {
  // Only raised strength is taken back: with a default of 6, 9 returns to 6 but 4 stays 4.
  if (jumpStrength > defaultJumpStrength) jumpStrength = defaultJumpStrength;
  canJump = true;
}

void Racer::GripWall() {
  ZeroVelocity();
  canMoveForward = false;
  canClimb = false;
  UseGravity(false);
  // The upper ray alone can start a rival's climb, while its wait ends once this flag is false;
  // setting it here keeps the climb from ending before the next sensing.
  onFrontWall = true;
  SetAnimatorBool(animatorFrontWall, true);
  ++moves.climbs;
}

void Racer::TopOutWall() {
  toppingOut_ = true;  // the hop runs to its first wait right here
  // With the jump gate closed the hop is skipped, but the lift and the release below still happen.
  StartCoroutine(JumpOverObstacles());
  toppingOut_ = false;
  transform().Translate(kUp * racer::kClimbTopLift);
  SetAnimatorBool(animatorFrontWall, false);
  UseGravity(true);
  canMoveForward = true;
  canClimb = true;
}

Routine Racer::JumpOverObstacles() {
  if (!canJump) co_return;
  if (!toppingOut_) ++moves.hurdles;
  // Unlike a jump, the hurdle leaves `jumpStrength` alone, so a booster's extra strength is not
  // used up here.
  TakeOff(obstaclesJumpStrength, anim::kJumpOverObstacles);
  co_await WaitForSeconds{0.3f};
  canJump = true;
}

Routine Racer::PerformSlide() {
  if (!canSlide) co_return;
  canSlide = false;
  ++moves.slides;
  FireTrigger(anim::kSlide);
  co_await WaitForSeconds{0.5f};
  canSlide = true;
}

Routine Racer::LandPuff() {
  if (!canPuff) co_return;
  canPuff = false;
  if (landPuff) {
    landPuff->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    landPuff->Play();
  }
  // Holding the gate until the racer leaves the ground gives one puff per landing, though sensing
  // asks in every grounded step.
  co_await WaitUntil{[this] { return !grounded; }};
  canPuff = true;
}

Routine Racer::Vault() {
  if (!canVault) co_return;
  canVault = false;
  canJump = false;
  ++moves.vaults;
  FireTrigger(anim::kVault);
  // Added to the present velocity without stopping the racer first, unlike TakeOff; `grounded` is
  // left to the ground ray.
  Push(forceDirection * kVaultPush);
  co_await WaitForSeconds{0.3f};
  canVault = true;
  canJump = true;
}

}  // namespace ll::game
