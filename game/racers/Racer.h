#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"
#include "game/racers/Moves.h"

namespace ll {
class Animator;
class ParticleSystem;
class PhysicsWorld;
struct RaycastHit;
class Rigidbody;
}  // namespace ll

namespace ll::game {

// What the runner and the rivals share: the movement model's fields and the moves that are the
// same for both (the lift, the hurdle jump, the slide, the landing dust, the vault), the side
// rays with the wall-run clamp, and the auto-jump probe. Each racer adds its own sensing order,
// jump and climb. The move gates and sensing results are protected here; the runner makes them
// public, the rival keeps its gates to itself.
class Racer : public Behaviour {
 public:
  bool canMove = false;  // master switch, driven by the race manager

  float forwardMoveSpeed = 0.0f;       // units/s, raised by obstacles
  float upMoveSpeed = 0.0f;            // units/s, climbing lift
  float raycastMaxDistance = 0.0f;     // units, sensing rays
  int environment = ~0;                // layer mask of course geometry
  float jumpStrength = 0.0f;           // N·s of a jump push
  float obstaclesJumpStrength = 0.0f;  // N·s of a hurdle jump
  float rotationSmoothing = 0.0f;      // 0..1 of the way to the target facing per step

  Ref<GameObject> lastCheckpoint;  // where a fall returns the racer
  MoveTally moves;                 // the moves of this race so far, for reports and tests

  bool grounded = false;
  bool onLeftWall = false;
  bool onRightWall = false;
  bool onFrontWall = false;
  bool onFrontWallSecondary = false;

  int animatorGrounded = 0, animatorLeftWall = 0, animatorRightWall = 0, animatorFrontWall = 0, animatorJump = 0,
      animatorSlide = 0;

  Ref<GameObject> raycastPositionTop;  // upper sensor point, at head height
  Ref<Rigidbody> playerRigidbody;
  Ref<Animator> playerAnimator;  // of the character model (the race manager sets it)
  Ref<GameObject> playerBody;    // the visible character model
  Ref<ParticleSystem> jumpPuff, landPuff;

  void Awake() override;
  void Update() override;

  void MoveUp();
  virtual void ResetMovementValues() = 0;
  // Whether the racer's own step runs it forward now: it may move and is not climbing.
  bool runsForward() const { return canMoveForward && canMove; }
  virtual Routine Jump() = 0;

  Routine JumpOverObstacles();
  Routine PerformSlide();
  Routine LandPuff();
  Routine Vault();

 protected:
  // The lower sensor point: origin of the lower front ray, the ground ray and the probe.
  virtual GameObject* LowerSensor() const = 0;
  void CaptureDefaults();
  void SenseSideWalls();
  bool RaceStarted() const;
  bool RaceEnded() const;
  bool RacePaused() const;
  Vector3 SensorPosition(const GameObject* sensor) const;
  bool Ray(Vector3 origin, Vector3 direction, float length, RaycastHit* hit = nullptr) const;
  void SetAnimatorBool(int id, bool value);
  void FireTrigger(const char* name);
  void SetPlaybackSpeed(float speed);
  // Returns whether the clamp slowed a fall: the wall-run slide.
  bool ClampVerticalVelocity();
  void Push(Vector3 impulse);
  void ZeroVelocity();
  void UseGravity(bool on);
  void RestartJumpDust();
  // The start of every jump push: still, gate closed, pushed along `forceDirection`, airborne.
  void TakeOff(float strength, const char* trigger);
  // Tallies a jump push along `forceDirection`: a wall jump when it leans away from a wall.
  void CountJump();
  // The end of a jump's wait: booster strength used up, gate open again.
  void LandJumpGate();
  // A climb's start: still, no forward running, no gravity, the climbing look.
  void GripWall();
  // A climb's end at the top: the hop, the 0.5 lift, gravity and running back.
  void TopOutWall();
  // Moves the model's rotation toward `target` by `rotationSmoothing`, from its world rotation.
  void TurnModelToward(Quaternion target, bool asLocalRotation);

  bool canClimb = true;
  bool canJump = true;
  bool canMoveForward = true;
  bool canSlide = true;
  bool canPuff = true;
  bool canVault = true;
  bool toppingOut_ = false;   // the hop at a wall's top is no hurdle jump
  bool wallRunning_ = false;  // in the air beside a side wall in the last step
  bool wallSliding_ = false;  // the slide held the fall back in the last step
  float defaultForwardMoveSpeed = 0.0f;
  float defaultJumpStrength = 0.0f;
  Vector3 forceDirection{0.0f};  // direction of every take-off push (world)
  // The scene's physics world, found at the first ray: racers cast several rays a step.
  mutable PhysicsWorld* physicsWorld_ = nullptr;
};

// Pushes and rays the two kinds of racer share.
namespace racer {
inline constexpr float kAutoJumpProbeLength = 2.0f;  // units, forward from the lower sensor
inline constexpr float kClimbTopLift = 0.5f;         // units, added at the top of a wall
inline constexpr float kResetPlaybackSpeed = 1.2f;
inline const Vector3 kUpPush{0.0f, 1.0f, 0.0f};
}  // namespace racer

}  // namespace ll::game
