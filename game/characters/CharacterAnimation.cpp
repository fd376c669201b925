#include "game/characters/CharacterAnimation.h"

#include <string>

namespace ll::game {
namespace {

using Mode = AnimatorConditionMode;

// Blend times, s: quick enough that a move reads at once, long enough not to pop.
constexpr float kSnap = 0.05f;
constexpr float kQuick = 0.1f;
constexpr float kSoft = 0.2f;

std::shared_ptr<const AnimatorController> BuildRacer() {
  AnimatorController::Builder b("Racer");
  b.AddBool("Grounded").AddBool("LeftWall").AddBool("RightWall").AddBool("FrontWall");
  b.AddBool("CanRun").AddBool("NotMainMenu");
  b.AddTrigger("Jump").AddTrigger("Slide").AddTrigger("JumpOverObstacles").AddTrigger("Vault");

  b.AddState("Idle", {.length = 2.0f});
  b.AddState("Run", {.length = 0.6f});
  b.AddState("Jump", {.loop = false, .length = 0.5f});
  b.AddState("HurdleJump", {.loop = false, .length = 0.55f});
  b.AddState("Slide", {.loop = false, .length = 0.5f});
  b.AddState("Vault", {.loop = false, .length = 0.45f});
  b.AddState("Climb", {.length = 0.7f});
  b.AddState("WallRunLeft", {.length = 0.6f});
  b.AddState("WallRunRight", {.length = 0.6f});
  b.AddState("Fall", {.length = 0.8f});

  // Moves fired by the racer's routines come from anywhere.
  b.AddAnyStateTransition("Jump").When("Jump", Mode::If).Blend(kSnap);
  b.AddAnyStateTransition("HurdleJump").When("JumpOverObstacles", Mode::If).Blend(kSnap);
  b.AddAnyStateTransition("Vault").When("Vault", Mode::If).Blend(kSnap);
  b.AddAnyStateTransition("Slide").When("Slide", Mode::If).Blend(kSnap);
  b.AddAnyStateTransition("Climb").When("FrontWall", Mode::If).Blend(kQuick);
  b.AddAnyStateTransition("WallRunLeft").When("LeftWall", Mode::If).When("Grounded", Mode::IfNot).Blend(kQuick);
  b.AddAnyStateTransition("WallRunRight").When("RightWall", Mode::If).When("Grounded", Mode::IfNot).Blend(kQuick);

  b.AddTransition("Idle", "Run").When("CanRun", Mode::If).Blend(kSoft);
  b.AddTransition("Run", "Idle").When("CanRun", Mode::IfNot).Blend(kSoft);
  b.AddTransition("Run", "Fall").When("Grounded", Mode::IfNot).Blend(kSoft);
  for (const char* airborne : {"Jump", "HurdleJump", "Vault"}) {
    b.AddTransition(airborne, "Run").When("Grounded", Mode::If).When("CanRun", Mode::If).ExitTime(0.6f).Blend(kQuick);
    b.AddTransition(airborne, "Fall").ExitTime(1.0f).Blend(kSoft);
  }
  b.AddTransition("Slide", "Run").ExitTime(1.0f).Blend(kQuick);
  b.AddTransition("Climb", "Fall").When("FrontWall", Mode::IfNot).Blend(kQuick);
  b.AddTransition("WallRunLeft", "Fall").When("LeftWall", Mode::IfNot).Blend(kQuick);
  b.AddTransition("WallRunRight", "Fall").When("RightWall", Mode::IfNot).Blend(kQuick);
  b.AddTransition("WallRunLeft", "Run").When("Grounded", Mode::If).Blend(kQuick);
  b.AddTransition("WallRunRight", "Run").When("Grounded", Mode::If).Blend(kQuick);
  b.AddTransition("Fall", "Run").When("Grounded", Mode::If).When("CanRun", Mode::If).Blend(kQuick);
  b.AddTransition("Fall", "Idle").When("Grounded", Mode::If).When("CanRun", Mode::IfNot).Blend(kSoft);
  return b.Build();
}

std::shared_ptr<const AnimatorController> BuildMenu() {
  AnimatorController::Builder b("Menu");
  b.AddInt("AnimationID").AddTrigger("Selected").AddBool("NotMainMenu");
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
