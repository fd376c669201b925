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
constexpr MoveClip kJump{clip::kJump, 0.9f};
constexpr MoveClip kHurdleJump{clip::kHurdleJump, 0.55f};
// Long enough that the hand comes down on the block, not in front of it.
constexpr MoveClip kVault{clip::kVault, 0.6f};

void AddRacerStates(AnimatorController::Builder& b) {
  b.AddState(clip::kIdle, {.length = 2.0f});
  b.AddState(clip::kRun, {.length = 0.6f});
  b.AddState(kJump.name, {.loop = false, .length = kJump.length});
  b.AddState(kHurdleJump.name, {.loop = false, .length = kHurdleJump.length});
  b.AddState(clip::kSlide, {.loop = false, .length = 0.5f});
  b.AddState(kVault.name, {.loop = false, .length = kVault.length});
  b.AddState(clip::kClimb, {.length = 0.7f});
  b.AddState(clip::kWallRunLeft, {.length = 0.6f});
  b.AddState(clip::kWallRunRight, {.length = 0.6f});
  b.AddState(clip::kFall, {.length = 0.8f});
  b.AddState(clip::kLand, {.loop = false, .length = 0.25f});
  b.AddState(clip::kVictory, {.length = 0.8f});
  b.AddState(clip::kDefeat, {.length = 1.6f});
}

// After the finish the racers still on the course show how their race went. A racer caught in
// the air keeps its airborne pose rather than bowing its head in mid-air.
void AddFinish(AnimatorController::Builder& b) {
  b.AddAnyStateTransition(clip::kVictory).When(anim::kFinished, Mode::If).When(anim::kWon, Mode::If).Blend(kSoft);
  b.AddAnyStateTransition(clip::kDefeat)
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
  move(clip::kJump).When(anim::kJump, Mode::If).Blend(kSnap);
  move(clip::kHurdleJump).When(anim::kJumpOverObstacles, Mode::If).Blend(kSnap);
  move(clip::kVault).When(anim::kVault, Mode::If).Blend(kSnap);
  move(clip::kSlide).When(anim::kSlide, Mode::If).Blend(kSnap);
  move(clip::kClimb).When(anim::kFrontWall, Mode::If).Blend(kQuick);
  move(clip::kWallRunLeft).When(anim::kLeftWall, Mode::If).When(anim::kGrounded, Mode::IfNot).Blend(kQuick);
  move(clip::kWallRunRight).When(anim::kRightWall, Mode::If).When(anim::kGrounded, Mode::IfNot).Blend(kQuick);
}

// Every way back to the ground goes through the landing crouch.
void AddLandings(AnimatorController::Builder& b) {
  for (const MoveClip& jump : {kJump, kHurdleJump}) {
    b.AddTransition(jump.name, clip::kLand)
        .When(anim::kGrounded, Mode::If)
        .ExitTime(kTakeOffSeconds / jump.length)
        .Blend(kSnap);
    b.AddTransition(jump.name, clip::kFall).ExitTime(1.0f).Blend(kSoft);
  }
  // The vault plays through: its racer rides over the top of the block, grounded on it.
  b.AddTransition(kVault.name, clip::kLand).When(anim::kGrounded, Mode::If).ExitTime(1.0f).Blend(kSnap);
  b.AddTransition(kVault.name, clip::kFall).ExitTime(1.0f).Blend(kSoft);
  b.AddTransition(clip::kFall, clip::kLand).When(anim::kGrounded, Mode::If).Blend(kSnap);
  b.AddTransition(clip::kLand, clip::kRun).When(anim::kCanRun, Mode::If).ExitTime(1.0f).Blend(kQuick);
  b.AddTransition(clip::kLand, clip::kIdle).When(anim::kCanRun, Mode::IfNot).ExitTime(1.0f).Blend(kSoft);
}

void AddRunning(AnimatorController::Builder& b) {
  b.AddTransition(clip::kIdle, clip::kRun).When(anim::kCanRun, Mode::If).Blend(kSoft);
  b.AddTransition(clip::kRun, clip::kIdle).When(anim::kCanRun, Mode::IfNot).Blend(kSoft);
  b.AddTransition(clip::kRun, clip::kFall).When(anim::kGrounded, Mode::IfNot).Blend(kSoft);
  b.AddTransition(clip::kSlide, clip::kRun).ExitTime(1.0f).Blend(kQuick);
  b.AddTransition(clip::kClimb, clip::kFall).When(anim::kFrontWall, Mode::IfNot).Blend(kQuick);
  b.AddTransition(clip::kWallRunLeft, clip::kFall).When(anim::kLeftWall, Mode::IfNot).Blend(kQuick);
  b.AddTransition(clip::kWallRunRight, clip::kFall).When(anim::kRightWall, Mode::IfNot).Blend(kQuick);
  b.AddTransition(clip::kWallRunLeft, clip::kRun).When(anim::kGrounded, Mode::If).Blend(kQuick);
  b.AddTransition(clip::kWallRunRight, clip::kRun).When(anim::kGrounded, Mode::If).Blend(kQuick);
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
  b.AddState(clip::kMenuIdle, {.length = 2.0f});
  for (int dance = 0; dance < kMenuDanceCount; ++dance) {
    const std::string name = "Dance" + std::to_string(dance);
    b.AddState(name, {.length = 1.6f});
    b.AddTransition(clip::kMenuIdle, name).When("AnimationID", Mode::Equals, static_cast<float>(dance)).Blend(kSoft);
  }
  b.AddState(clip::kCheer, {.loop = false, .length = 1.2f});
  b.AddAnyStateTransition(clip::kCheer).When("Selected", Mode::If).Blend(kQuick);
  b.AddTransition(clip::kCheer, clip::kMenuIdle).ExitTime(1.0f).Blend(kSoft);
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
