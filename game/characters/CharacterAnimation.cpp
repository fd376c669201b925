#include "game/characters/CharacterAnimation.h"

#include <string>

#include "game/racers/Moves.h"

namespace ll::game {
namespace {

using Mode = AnimatorConditionMode;

// Blend times, s: quick enough that a move reads at once, long enough not to pop.
constexpr float kSnap = 0.05f;
constexpr float kQuick = 0.1f;
constexpr float kSoft = 0.2f;

// Clip time an airborne move plays before touching ground counts as its landing: the ground ray
// still reaches the floor for a step or two after the take-off.
constexpr float kTakeOffSeconds = 0.3f;

struct MoveClip {
  const char* name;
  float length;  // s
};
constexpr MoveClip kJump{"Jump", 0.9f};
constexpr MoveClip kHurdleJump{"HurdleJump", 0.55f};
// Long enough that the hand comes down on the block, not in front of it.
constexpr MoveClip kVault{"Vault", 0.6f};

void AddRacerStates(AnimatorController::Builder& b) {
  b.AddState("Idle", {.length = 2.0f});
  b.AddState("Run", {.length = 0.6f});
  b.AddState(kJump.name, {.loop = false, .length = kJump.length});
  b.AddState(kHurdleJump.name, {.loop = false, .length = kHurdleJump.length});
  b.AddState("Slide", {.loop = false, .length = 0.5f});
  b.AddState(kVault.name, {.loop = false, .length = kVault.length});
  b.AddState("Climb", {.length = 0.7f});
  b.AddState("WallRunLeft", {.length = 0.6f});
  b.AddState("WallRunRight", {.length = 0.6f});
  b.AddState("Fall", {.length = 0.8f});
  b.AddState("Land", {.loop = false, .length = 0.25f});
  b.AddState("Victory", {.length = 0.8f});
  b.AddState("Defeat", {.length = 1.6f});
}

// After the finish the racers still on the course show how their race went. A racer caught in
// the air keeps its airborne pose rather than bowing its head in mid-air.
void AddFinish(AnimatorController::Builder& b) {
  b.AddAnyStateTransition("Victory").When(anim::kFinished, Mode::If).When(anim::kWon, Mode::If).Blend(kSoft);
  b.AddAnyStateTransition("Defeat")
      .When(anim::kFinished, Mode::If)
      .When(anim::kWon, Mode::IfNot)
      .When(anim::kGrounded, Mode::If)
      .Blend(kSoft);
}

// Moves fired by the racer's routines come from anywhere, until the finish.
void AddMoves(AnimatorController::Builder& b) {
  auto move = [&b](const char* state) -> AnimatorController::TransitionBuilder& {
    return b.AddAnyStateTransition(state).When(anim::kFinished, Mode::IfNot);
  };
  move("Jump").When(anim::kJump, Mode::If).Blend(kSnap);
  move("HurdleJump").When(anim::kJumpOverObstacles, Mode::If).Blend(kSnap);
  move("Vault").When(anim::kVault, Mode::If).Blend(kSnap);
  move("Slide").When(anim::kSlide, Mode::If).Blend(kSnap);
  move("Climb").When(anim::kFrontWall, Mode::If).Blend(kQuick);
  move("WallRunLeft").When(anim::kLeftWall, Mode::If).When(anim::kGrounded, Mode::IfNot).Blend(kQuick);
  move("WallRunRight").When(anim::kRightWall, Mode::If).When(anim::kGrounded, Mode::IfNot).Blend(kQuick);
}

// Every way back to the ground goes through the landing crouch.
void AddLandings(AnimatorController::Builder& b) {
  for (const MoveClip& jump : {kJump, kHurdleJump}) {
    b.AddTransition(jump.name, "Land")
        .When(anim::kGrounded, Mode::If)
        .ExitTime(kTakeOffSeconds / jump.length)
        .Blend(kSnap);
    b.AddTransition(jump.name, "Fall").ExitTime(1.0f).Blend(kSoft);
  }
  // The vault plays through: its racer rides over the top of the block, grounded on it.
  b.AddTransition(kVault.name, "Land").When(anim::kGrounded, Mode::If).ExitTime(1.0f).Blend(kSnap);
  b.AddTransition(kVault.name, "Fall").ExitTime(1.0f).Blend(kSoft);
  b.AddTransition("Fall", "Land").When(anim::kGrounded, Mode::If).Blend(kSnap);
  b.AddTransition("Land", "Run").When(anim::kCanRun, Mode::If).ExitTime(1.0f).Blend(kQuick);
  b.AddTransition("Land", "Idle").When(anim::kCanRun, Mode::IfNot).ExitTime(1.0f).Blend(kSoft);
}

void AddRunning(AnimatorController::Builder& b) {
  b.AddTransition("Idle", "Run").When(anim::kCanRun, Mode::If).Blend(kSoft);
  b.AddTransition("Run", "Idle").When(anim::kCanRun, Mode::IfNot).Blend(kSoft);
  b.AddTransition("Run", "Fall").When(anim::kGrounded, Mode::IfNot).Blend(kSoft);
  b.AddTransition("Slide", "Run").ExitTime(1.0f).Blend(kQuick);
  b.AddTransition("Climb", "Fall").When(anim::kFrontWall, Mode::IfNot).Blend(kQuick);
  b.AddTransition("WallRunLeft", "Fall").When(anim::kLeftWall, Mode::IfNot).Blend(kQuick);
  b.AddTransition("WallRunRight", "Fall").When(anim::kRightWall, Mode::IfNot).Blend(kQuick);
  b.AddTransition("WallRunLeft", "Run").When(anim::kGrounded, Mode::If).Blend(kQuick);
  b.AddTransition("WallRunRight", "Run").When(anim::kGrounded, Mode::If).Blend(kQuick);
}

std::shared_ptr<const AnimatorController> BuildRacer() {
  AnimatorController::Builder b("Racer");
  b.AddBool(anim::kGrounded).AddBool(anim::kLeftWall).AddBool(anim::kRightWall).AddBool(anim::kFrontWall);
  b.AddBool(anim::kCanRun).AddBool(anim::kNotMainMenu).AddBool(anim::kFinished).AddBool(anim::kWon);
  b.AddTrigger(anim::kJump).AddTrigger(anim::kSlide).AddTrigger(anim::kJumpOverObstacles).AddTrigger(anim::kVault);
  AddRacerStates(b);
  // Any-state transitions are tried in this order: the finish first, then the moves.
  AddFinish(b);
  AddMoves(b);
  AddLandings(b);
  AddRunning(b);
  return b.Build();
}

std::shared_ptr<const AnimatorController> BuildMenu() {
  AnimatorController::Builder b("Menu");
  b.AddInt("AnimationID").AddTrigger("Selected").AddBool(anim::kNotMainMenu);
  b.AddState("MenuIdle", {.length = 2.0f});
  for (int dance = 0; dance < kMenuDanceCount; ++dance) {
    const std::string name = "Dance" + std::to_string(dance);
    b.AddState(name, {.length = 1.6f});
    b.AddTransition("MenuIdle", name).When("AnimationID", Mode::Equals, static_cast<float>(dance)).Blend(kSoft);
  }
  b.AddState("Cheer", {.loop = false, .length = 1.2f});
  b.AddAnyStateTransition("Cheer").When("Selected", Mode::If).Blend(kQuick);
  b.AddTransition("Cheer", "MenuIdle").ExitTime(1.0f).Blend(kSoft);
  return b.Build();
}

std::shared_ptr<const AnimatorController> BuildCamera() {
  AnimatorController::Builder b("FollowCamera");
  b.AddTrigger("End Game");
  b.AddState("Follow");
  b.AddState("EndSwing", {.loop = false, .length = 2.5f});
  b.AddState("FacingWinner");
  b.AddAnyStateTransition("EndSwing").When("End Game", Mode::If);
  b.AddTransition("EndSwing", "FacingWinner").ExitTime(1.0f);
  return b.Build();
}

}  // namespace

std::shared_ptr<const AnimatorController> RacerAnimatorController() {
  static const auto controller = BuildRacer();
  return controller;
}

std::shared_ptr<const AnimatorController> MenuAnimatorController() {
  static const auto controller = BuildMenu();
  return controller;
}

std::shared_ptr<const AnimatorController> CameraAnimatorController() {
  static const auto controller = BuildCamera();
  return controller;
}

}  // namespace ll::game
