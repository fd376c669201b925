/*
 * Builds the animator state machines for windows, menus, hints and the race panel, together with
 * the motions that give each state its pose. A controller decides which state follows a trigger or
 * the end of a timed state; UIAnimation then finds the motion whose state name matches and writes
 * its offset, alpha and scale. Controllers are built once and shared, while motions are made anew
 * on each call because they may depend on the caller's offset. Attach puts both on an object.
 */
#include "engine/ui/UIControllers.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace ll {
namespace {

using Mode = AnimatorConditionMode;

// Names of one piece that comes in and goes out by two triggers.
struct TwoWay {
  const char* controllerName;
  const char* inTrigger;
  const char* outTrigger;
  const char* away;
  const char* comingIn;
  const char* present;
  const char* goingOut;
  float inSeconds;
  float outSeconds;
};

// The length hardly matters for a resting state: its motion has the same pose at both ends, and it
// leaves only by a trigger.
AnimatorStateSettings Still() { return {.loop = false, .length = 1.0f}; }
AnimatorStateSettings Timed(float seconds) { return {.loop = false, .length = seconds}; }

// Four states in a ring: away, coming in, present, going out. Triggers start the two timed moves,
// and each move ends by itself in the resting state after it. An opposite trigger during a move
// switches straight to the other move. `startsPresent` only picks the state the machine begins in.
std::shared_ptr<const AnimatorController> BuildTwoWay(const TwoWay& names, bool startsPresent) {
  AnimatorController::Builder b(names.controllerName);
  b.AddTrigger(names.inTrigger).AddTrigger(names.outTrigger);
  b.AddState(names.away, Still())
      .AddState(names.comingIn, Timed(names.inSeconds))
      .AddState(names.present, Still())
      .AddState(names.goingOut, Timed(names.outSeconds));
  b.SetDefaultState(startsPresent ? names.present : names.away);
  b.AddTransition(names.away, names.comingIn).When(names.inTrigger, Mode::If);
  // A trigger asking for where the piece already is leads back to the same state, so it is spent
  // here and not left for a later state to act on.
  b.AddTransition(names.away, names.away).When(names.outTrigger, Mode::If);
  b.AddTransition(names.comingIn, names.goingOut).When(names.outTrigger, Mode::If);
  // Exit time is a fraction of the state's length, so 1 means after all of `inSeconds`, with no
  // trigger needed.
  b.AddTransition(names.comingIn, names.present).ExitTime(1.0f);
  b.AddTransition(names.present, names.goingOut).When(names.outTrigger, Mode::If);
  b.AddTransition(names.present, names.present).When(names.inTrigger, Mode::If);
  b.AddTransition(names.goingOut, names.comingIn).When(names.inTrigger, Mode::If);
  b.AddTransition(names.goingOut, names.away).ExitTime(1.0f);
  return b.Build();
}

// The state names must match those in WindowMotions letter for letter. A state without a matching
// motion shows the element at rest, so a misspelt "Hidden" would leave the window fully visible.
constexpr TwoWay kWindow{"Window",
                         "In",
                         "Out",
                         "Hidden",
                         "Showing",
                         "Shown",
                         "Hiding",
                         UIAnimationTimings::kWindowShow,
                         UIAnimationTimings::kWindowHide};
constexpr TwoWay kMenu{"Menu",
                       "MoveIn",
                       "MoveOut",
                       "Off",
                       "MovingIn",
                       "On",
                       "MovingOut",
                       UIAnimationTimings::kMenuMove,
                       UIAnimationTimings::kMenuMove};
constexpr TwoWay kHint{"Hint",
                       "SlideIn",
                       "SlideOut",
                       "Away",
                       "SlidingIn",
                       "Present",
                       "SlidingOut",
                       UIAnimationTimings::kHintSlide,
                       UIAnimationTimings::kHintSlide};

// Start and end are equal, so the pose is the same at any progress and the easing has no effect.
UIMotion Hold(const char* state, Vector2 offset, float alpha, float scale = 1.0f) {
  return {state, offset, offset, alpha, alpha, scale, scale, UIEase::Linear};
}

}  // namespace

std::shared_ptr<const AnimatorController> UIControllers::Window() {
  static const auto controller = BuildTwoWay(kWindow, false);
  return controller;
}

// A window fades and scales in place, without an offset. Halfway through "Showing" the ease-out
// gives 1 - 0.5 * 0.5 = 0.75, so alpha is 0.75 and the scale has covered three quarters of the way
// from `small` to 1.
std::vector<UIMotion> UIControllers::WindowMotions() {
  constexpr float small = UIAnimationTimings::kWindowHiddenScale;
  return {Hold("Hidden", {}, 0.0f, small),
          {"Showing", {}, {}, 0.0f, 1.0f, small, 1.0f, UIEase::EaseOut},
          Hold("Shown", {}, 1.0f),
          {"Hiding", {}, {}, 1.0f, 0.0f, 1.0f, small, UIEase::EaseIn}};
}

// The starting state is part of a built controller, so there is one for each choice. Both are
// built on the first call, whichever is asked for.
std::shared_ptr<const AnimatorController> UIControllers::Menu(bool startsOnScreen) {
  static const auto onScreen = BuildTwoWay(kMenu, true);
  static const auto offScreen = BuildTwoWay(kMenu, false);
  return startsOnScreen ? onScreen : offScreen;
}

// Menus only slide: alpha stays 1, so these motions never cause a CanvasGroup to be added. With an
// offset of 1000 px, halfway through "MovingOut" the ease-in gives 0.25 and the menu is 250 px
// out.
std::vector<UIMotion> UIControllers::MenuMotions(Vector2 offScreenOffset) {
  return {Hold("Off", offScreenOffset, 1.0f),
          {"MovingIn", offScreenOffset, {}, 1.0f, 1.0f, 1.0f, 1.0f, UIEase::EaseOut},
          Hold("On", {}, 1.0f),
          {"MovingOut", {}, offScreenOffset, 1.0f, 1.0f, 1.0f, 1.0f, UIEase::EaseIn}};
}

std::shared_ptr<const AnimatorController> UIControllers::Hint(bool startsPresent) {
  static const auto present = BuildTwoWay(kHint, true);
  static const auto away = BuildTwoWay(kHint, false);
  return startsPresent ? present : away;
}

// Hints fade while they slide, and "Away" keeps alpha 0 as well as the offset.
std::vector<UIMotion> UIControllers::HintMotions(Vector2 offScreenOffset) {
  return {Hold("Away", offScreenOffset, 0.0f),
          {"SlidingIn", offScreenOffset, {}, 0.0f, 1.0f, 1.0f, 1.0f, UIEase::EaseOut},
          Hold("Present", {}, 1.0f),
          {"SlidingOut", {}, offScreenOffset, 1.0f, 0.0f, 1.0f, 1.0f, UIEase::EaseIn}};
}

// Unlike the two-way pieces, the panel ends in a state of its own, "Ended", and not in the one it
// began in. "Start" leads out of either, so the same panel can be shown again.
std::shared_ptr<const AnimatorController> UIControllers::RacePanel() {
  // The lambda runs once, when the static is first initialised; later calls return the same
  // controller.
  static const auto controller = [] {
    AnimatorController::Builder b("Race Panel");
    b.AddTrigger("Start").AddTrigger("End");
    b.AddState("Waiting", Still())
        .AddState("Starting", Timed(UIAnimationTimings::kPanelStart))
        .AddState("Running", Still())
        .AddState("Ending", Timed(UIAnimationTimings::kPanelEnd))
        .AddState("Ended", Still());
    b.AddTransition("Waiting", "Starting").When("Start", Mode::If);
    b.AddTransition("Waiting", "Ending").When("End", Mode::If);
    b.AddTransition("Starting", "Ending").When("End", Mode::If);
    b.AddTransition("Starting", "Running").ExitTime(1.0f);
    b.AddTransition("Running", "Ending").When("End", Mode::If);
    b.AddTransition("Running", "Running").When("Start", Mode::If);
    b.AddTransition("Ending", "Ended").ExitTime(1.0f);
    b.AddTransition("Ended", "Starting").When("Start", Mode::If);
    b.AddTransition("Ended", "Ended").When("End", Mode::If);
    return b.Build();
  }();
  return controller;
}

std::vector<UIMotion> UIControllers::RacePanelMotions(Vector2 offScreenOffset) {
  return {Hold("Waiting", offScreenOffset, 0.0f),
          {"Starting", offScreenOffset, {}, 0.0f, 1.0f, 1.0f, 1.0f, UIEase::EaseOut},
          Hold("Running", {}, 1.0f),
          {"Ending", {}, offScreenOffset, 1.0f, 0.0f, 1.0f, 1.0f, UIEase::EaseIn},
          Hold("Ended", offScreenOffset, 0.0f)};
}

// Components already on the object are reused, so attaching again replaces the controller and
// motions without adding a second pair.
void UIControllers::Attach(GameObject& object, std::shared_ptr<const AnimatorController> controller,
                           std::vector<UIMotion> motions) {
  Animator* animator = object.GetComponent<Animator>();
  if (!animator) animator = &object.AddComponent<Animator>();
  // The controller goes in before the motions because SetMotions may apply a pose at once, and it
  // reads the animator's current state to choose it.
  animator->setRuntimeAnimatorController(std::move(controller));
  UIAnimation* animation = object.GetComponent<UIAnimation>();
  if (!animation) animation = &object.AddComponent<UIAnimation>();
  animation->SetMotions(std::move(motions));
}

}  // namespace ll
