/*
 * Drives Animator components through small controllers built in code and checks which state, clip
 * time, blend and parameter values result. Parameters are set first and then frames are run,
 * because the state machine moves only when the system advances. Most tests share the fixture's
 * racer controller, while those about exit times, self-transitions and thresholds build their own
 * so that a single rule is at work. The captured log is the second output under test, since misuse
 * has to be reported without changing the machine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

// Log lines that contain `part`; the exact wording of diagnostics is free to improve.
int CountContaining(const LogCapture& log, std::string_view part) {
  // Counts lines, not occurrences: a line that holds the part twice still adds one.
  int n = 0;
  for (const LogLine& line : log.lines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

using Mode = AnimatorConditionMode;

// Expected clip times and blend weights are worked out from this step, so it has to match the step
// the fixture's frames use.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRunBlend = 0.1f;  // s
constexpr float kJumpBlend = 0.05f;

// A cut-down racer: idle until allowed to run, a jump from anywhere, back to running on landing,
// a one-shot slide that ends by itself, and a finish pose chosen by the place.
std::shared_ptr<const AnimatorController> RacerController() {
  AnimatorController::Builder b("Racer");
  b.AddBool("CanRun").AddBool("Grounded", true).AddTrigger("Jump").AddTrigger("Slide").AddInt("Place");
  b.AddState("Idle", {.length = 2.0f});
  b.AddState("Run", {.length = 0.8f});
  b.AddState("Jump", {.loop = false, .length = 0.6f});
  b.AddState("Slide", {.loop = false, .length = 0.5f});
  b.AddState("Victory").AddState("Defeat");
  // The only transition here besides the jump that has a blend time. The others cut, so the frame
  // after them already finds the new state free to leave.
  b.AddTransition("Idle", "Run").When("CanRun", Mode::If).Blend(kRunBlend);
  b.AddTransition("Run", "Idle").When("CanRun", Mode::IfNot);
  b.AddAnyStateTransition("Jump").When("Jump", Mode::If).Blend(kJumpBlend);
  // Grounded defaults to true, so a test that wants to stay in Jump must clear it before firing
  // the trigger. Otherwise the landing is taken as soon as the short blend into Jump is over.
  b.AddTransition("Jump", "Run").When("Grounded", Mode::If);
  b.AddAnyStateTransition("Slide").When("Slide", Mode::If);
  // There is no condition, so the exit time alone ends the slide: normalised 1.0 of a 0.5 s clip
  // is half a second after entry.
  b.AddTransition("Slide", "Run").ExitTime(1.0f);
  // Equals 1 and Greater 1 leave 0 and negative places without a match, so the racer keeps running
  // until a place of 1 or more is set.
  b.AddTransition("Run", "Victory").When("Place", Mode::Equals, 1);
  b.AddTransition("Run", "Defeat").When("Place", Mode::Greater, 1);
  return b.Build();
}

class AnimatorTest : public SceneFixture {
 protected:
  // Animators made here share one controller object within a test, which matters where diagnostics
  // are counted per controller.
  Animator& MakeAnimator(const char* name = "Runner") {
    Animator& a = scene->CreateGameObject(name).AddComponent<Animator>();
    a.setRuntimeAnimatorController(controller);
    return a;
  }
  // Lets any blend in progress finish.
  void Settle() { Simulate(0.2f); }

  std::shared_ptr<const AnimatorController> controller = RacerController();
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithParameterDefaults) {
  Animator& a = MakeAnimator();
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_TRUE(a.GetBool("Grounded"));
  EXPECT_FALSE(a.GetBool("CanRun"));
  Frames(30);
  EXPECT_TRUE(a.IsInState("Idle"));
  // 30 frames of 1/60 s make 0.5 s, a quarter of the 2 s idle clip.
  EXPECT_NEAR(a.normalizedTime(), 30 * kFrame / 2.0f, 1e-4);
}

TEST_F(AnimatorTest, CanRunTakesIdleToRunWithABlend) {
  Animator& a = MakeAnimator();
  Frame();
  a.SetBool("CanRun", true);
  EXPECT_TRUE(a.IsInState("Idle"));  // nothing moves until the system advances
  Frame();
  EXPECT_TRUE(a.IsInState("Run"));
  AnimatorBlend blend = a.blend();
  ASSERT_TRUE(blend.active());
  EXPECT_EQ(blend.fromState, a.runtimeAnimatorController()->FindState("Idle"));
  EXPECT_EQ(blend.toState, a.runtimeAnimatorController()->FindState("Run"));
  EXPECT_FLOAT_EQ(blend.weight, 0.0f);
  Frames(3);
  // The frame that took the transition left the weight at 0, so three more frames give 0.05 s of a
  // 0.1 s blend, a weight of 0.5.
  EXPECT_NEAR(a.blend().weight, 3 * kFrame / kRunBlend, 1e-4);
  Settle();
  EXPECT_FALSE(a.isInTransition());
  EXPECT_FLOAT_EQ(a.blend().weight, 1.0f);

  a.SetBool("CanRun", false);
  Frame();
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FALSE(a.isInTransition());  // a transition without blend time cuts
}

TEST_F(AnimatorTest, AStateIsNotLeftByItsOwnTransitionsWhileBlendingIn) {
  Animator& a = MakeAnimator();
  a.SetBool("CanRun", true);
  Frame();
  ASSERT_TRUE(a.isInTransition());
  // CanRun is a bool and stays false, so the way back to Idle is merely put off: it is refused at
  // half weight and taken once the blend has ended.
  a.SetBool("CanRun", false);
  Frames(3);
  EXPECT_TRUE(a.IsInState("Run")) << "Run -> Idle waits for the blend into Run";
  Settle();
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, JumpTriggerFiresFromAnyStateOnceAndLandingReturnsToRun) {
  Animator& a = MakeAnimator();
  a.SetBool("CanRun", true);
  Frame();
  Settle();
  ASSERT_TRUE(a.IsInState("Run"));

  // Cleared before the jump so that Jump -> Run has no way to fire during the half second in the
  // air, which is far longer than the 0.05 s blend.
  a.SetBool("Grounded", false);
  a.SetTrigger("Jump");
  EXPECT_TRUE(a.GetBool("Jump"));
  Frame();
  EXPECT_TRUE(a.IsInState("Jump"));
  EXPECT_FALSE(a.GetBool("Jump")) << "the transition consumes its trigger";
  Simulate(0.5f);
  EXPECT_TRUE(a.IsInState("Jump")) << "no second jump from a consumed trigger, no landing while airborne";

  a.SetBool("Grounded", true);
  Frame();
  EXPECT_TRUE(a.IsInState("Run"));
  Simulate(0.5f);
  EXPECT_TRUE(a.IsInState("Run"));
}

TEST_F(AnimatorTest, ATriggerNoTransitionCanUseStaysSetUntilOneCan) {
  Animator& a = MakeAnimator();
  a.SetBool("CanRun", true);
  Frame();
  Settle();
  a.SetBool("Grounded", false);
  a.SetTrigger("Jump");
  Frame();
  Settle();
  ASSERT_TRUE(a.IsInState("Jump"));

  a.SetTrigger("Jump");  // the any-state jump may not re-enter Jump
  Simulate(0.3f);
  EXPECT_TRUE(a.IsInState("Jump"));
  EXPECT_TRUE(a.GetBool("Jump"));

  // Landing takes two frames to play out. The first uses Jump -> Run, as the any-state jump may
  // not target the state it is in. The second finds the machine in Run, where the waiting trigger
  // is usable again.
  a.SetBool("Grounded", true);
  Frame();
  EXPECT_TRUE(a.IsInState("Run"));
  Frame();
  EXPECT_TRUE(a.IsInState("Jump")) << "the waiting trigger fires as soon as a transition can use it";
  EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAWaitingTrigger) {
  Animator& a = MakeAnimator();
  a.SetTrigger("Slide");
  // Without the reset the any-state slide would leave Idle on the first frame, as it needs nothing
  // but its trigger.
  a.ResetTrigger("Slide");
  Frames(5);
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionToSelfRestartsOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    AnimatorController::Builder b("Pulse");
    b.AddTrigger("Hit").AddState("Flash", {.length = 1.0f});
    b.AddAnyStateTransition("Flash").When("Hit", Mode::If).CanTransitionToSelf(allowed);
    Animator& a = scene->CreateGameObject("pulse").AddComponent<Animator>();
    a.setRuntimeAnimatorController(b.Build());
    Simulate(0.5f);
    a.SetTrigger("Hit");
    Frame();
    // Half a second into a 1 s clip, a restart drops the normalised time to near 0, while a
    // refused one lets it run on to about 0.52. The trigger is spent only in the first case.
    EXPECT_EQ(a.normalizedTime() < 0.1f, allowed) << "allowed=" << allowed;
    EXPECT_EQ(a.GetBool("Hit"), !allowed) << "allowed=" << allowed;
  }
}

TEST_F(AnimatorTest, OneShotStateLeavesAtItsExitTime) {
  Animator& a = MakeAnimator();
  a.SetBool("CanRun", true);
  Frame();
  Settle();
  a.SetTrigger("Slide");
  Frame();
  ASSERT_TRUE(a.IsInState("Slide"));
  // 0.4 s is 0.8 of the slide, short of its exit time. The further 0.15 s brings it to 1.1, safely
  // past it, so rounding in the frame steps can't decide the result.
  Simulate(0.4f);
  EXPECT_TRUE(a.IsInState("Slide"));
  Simulate(0.15f);
  EXPECT_TRUE(a.IsInState("Run"));
}

TEST_F(AnimatorTest, LoopingStateOffersAnEarlyExitTimeOncePerLoop) {
  AnimatorController::Builder b("Idler");
  b.AddBool("Bored").AddState("Idle", {.length = 1.0f}).AddState("Fidget");
  b.AddTransition("Idle", "Fidget").When("Bored", Mode::If).ExitTime(0.5f);
  Animator& a = scene->CreateGameObject("idler").AddComponent<Animator>();
  a.setRuntimeAnimatorController(b.Build());
  // The clip lasts 1 s, so seconds and normalised time are the same number. Bored turns true at
  // 0.7, after this loop's exit point, and the condition alone isn't enough to leave.
  Simulate(0.7f);
  a.SetBool("Bored", true);
  Simulate(0.6f);  // normalised 1.3: the point 0.5 of this loop has passed, that of the next not yet
  EXPECT_TRUE(a.IsInState("Idle"));
  Simulate(0.25f);  // 1.55
  EXPECT_TRUE(a.IsInState("Fidget"));
}

TEST_F(AnimatorTest, AnExitTimeOfZeroIsReachedAtTheStartOfEveryLoop) {
  AnimatorController::Builder b("Stepper");
  b.AddTrigger("Step").AddBool("Onward");
  b.AddState("A", {.length = 0.5f}).AddState("B", {.length = 0.5f}).AddState("C", {.length = 0.5f});
  b.AddTransition("A", "B").When("Step", Mode::If).ExitTime(0.0f);
  b.AddTransition("B", "C").When("Onward", Mode::If).ExitTime(0.0f);
  b.AddTransition("C", "A").When("Step", Mode::If).ExitTime(0.0f);
  Animator& a = scene->CreateGameObject("stepper").AddComponent<Animator>();
  a.setRuntimeAnimatorController(b.Build());
  a.SetTrigger("Step");
  // Onward is a bool, so it is still there for B after A -> B has spent Step. C -> A needs Step
  // again, which holds the machine in C until the trigger is set anew.
  a.SetBool("Onward", true);
  Frame();
  EXPECT_TRUE(a.IsInState("B")) << "the first check of the default state counts as its start";
  Frame();
  EXPECT_TRUE(a.IsInState("C")) << "so does the first check of a state just entered";
  Simulate(0.1f);
  a.SetTrigger("Step");  // C's first loop has begun: the trigger waits for the second
  // 0.1 s and 0.3 s put C at 0.8 of its 0.5 s loop. The next 0.15 s carries it to 1.1, past the
  // start of the second loop, where the exit time of 0 is reached again.
  Simulate(0.3f);
  EXPECT_TRUE(a.IsInState("C"));
  Simulate(0.15f);
  EXPECT_TRUE(a.IsInState("A"));
}

struct PlaceCase {
  int place;
  const char* expectedState;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlaceCase. Failures then name the place instead of dumping the struct's bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << "place " << c.place; }

class AnimatorPlaceTest : public AnimatorTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(AnimatorPlaceTest, IntegerConditionsPickTheFinishPose) {
  Animator& a = MakeAnimator();
  a.SetBool("CanRun", true);
  Frame();
  Settle();
  a.SetInteger("Place", GetParam().place);
  Frame();
  EXPECT_EQ(a.currentStateName(), GetParam().expectedState);
  EXPECT_EQ(a.GetInteger("Place"), GetParam().place);
}

// 0 and -3 meet neither condition and stay in Run, 1 meets only Equals, and 2 and 7 meet only
// Greater.
INSTANTIATE_TEST_SUITE_P(Places, AnimatorPlaceTest,
                         ::testing::Values(PlaceCase{0, "Run"}, PlaceCase{1, "Victory"}, PlaceCase{2, "Defeat"},
                                           PlaceCase{7, "Defeat"}, PlaceCase{-3, "Run"}));

TEST_F(AnimatorTest, FloatConditionsCompareWithTheThreshold) {
  AnimatorController::Builder b("Lean");
  b.AddFloat("Tilt").AddState("Upright").AddState("Leaning");
  b.AddTransition("Upright", "Leaning").When("Tilt", Mode::Greater, 0.2f);
  b.AddTransition("Leaning", "Upright").When("Tilt", Mode::Less, 0.2f);
  Animator& a = scene->CreateGameObject("lean").AddComponent<Animator>();
  a.setRuntimeAnimatorController(b.Build());
  struct Step {
    float tilt;
    const char* state;
  };
  // One animator takes the steps in order, so each starts from the state the last one left. Both
  // comparisons are strict: 0.2 isn't greater than 0.2 and keeps Upright, and later isn't less
  // than 0.2 and keeps Leaning.
  for (Step step : {Step{0.2f, "Upright"}, Step{0.25f, "Leaning"}, Step{0.2f, "Leaning"}, Step{0.1f, "Upright"}}) {
    a.SetFloat("Tilt", step.tilt);
    Frame();
    EXPECT_EQ(a.currentStateName(), step.state) << "tilt " << step.tilt;
    EXPECT_FLOAT_EQ(a.GetFloat("Tilt"), step.tilt);
  }
}

TEST_F(AnimatorTest, SpeedZeroFreezesClipTimeAndBlends) {
  Animator& a = MakeAnimator();
  a.SetBool("CanRun", true);
  Frame();
  // The first frame enters Run at weight 0. This second one moves clip time and weight off zero,
  // so that a freeze can be told from a reset.
  Frame();
  const float weight = a.blend().weight;
  const float time = a.normalizedTime();
  ASSERT_GT(time, 0.0f);
  a.speed = 0.0f;
  Frames(60);
  EXPECT_FLOAT_EQ(a.normalizedTime(), time);
  EXPECT_FLOAT_EQ(a.blend().weight, weight);
  EXPECT_TRUE(a.isInTransition());

  a.speed = 2.0f;
  Frame();
  // One frame at double speed adds 2/60 s, about 0.042 of the 0.8 s run clip.
  EXPECT_NEAR(a.normalizedTime(), time + 2 * kFrame / 0.8f, 1e-4);

  a.speed = 0.0f;
  // The blend into Run is at most half done here, so this also shows an any-state transition
  // cutting in on a running blend, which a state's own transitions can't do.
  a.SetTrigger("Jump");
  Frame();
  EXPECT_TRUE(a.IsInState("Jump")) << "parameters still move the machine while frozen";
  EXPECT_FLOAT_EQ(a.blend().weight, 0.0f) << "but the pose stays where it was";
}

TEST_F(AnimatorTest, GameTimeScaleSlowsAnimation) {
  Animator& a = MakeAnimator();
  Time::setTimeScale(0.5f);
  Frames(60);
  // 60 frames make 1 s of unscaled time, hence 0.5 s of game time and a quarter of the 2 s clip.
  EXPECT_NEAR(a.normalizedTime(), 0.5f / 2.0f, 1e-3);
}

TEST_F(AnimatorTest, ReplacingTheControllerStartsOverFromItsDefaults) {
  Animator& a = MakeAnimator();
  a.SetBool("CanRun", true);
  a.SetBool("Grounded", false);
  Frame();
  Settle();
  ASSERT_TRUE(a.IsInState("Run"));

  // The new controller has the same content but is another object, and that is enough to start
  // over. No frame runs before the checks, so the reset has to happen in the setter itself.
  a.setRuntimeAnimatorController(RacerController());
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FALSE(a.GetBool("CanRun"));
  EXPECT_TRUE(a.GetBool("Grounded"));
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
  EXPECT_FALSE(a.isInTransition());

  AnimatorController::Builder b("Camera");
  b.AddTrigger("End Game").AddState("Follow").AddState("Orbit");
  b.AddAnyStateTransition("Orbit").When("End Game", Mode::If);
  a.setRuntimeAnimatorController(b.Build());
  EXPECT_TRUE(a.IsInState("Follow"));
  a.SetTrigger("End Game");
  Frame();
  EXPECT_TRUE(a.IsInState("Orbit"));
}

TEST_F(AnimatorTest, IdsAndNamesAddressTheSameParametersAndStates) {
  Animator& a = MakeAnimator();
  const int canRun = Animator::StringToHash("CanRun");
  const int grounded = Animator::StringToHash("Grounded");
  const int jump = Animator::StringToHash("Jump");
  a.SetBool(canRun, true);
  EXPECT_TRUE(a.GetBool("CanRun"));
  a.SetBool("Grounded", false);
  EXPECT_FALSE(a.GetBool(grounded));
  Frame();
  EXPECT_EQ(a.currentStateHash(), Animator::StringToHash("Run"));
  a.SetTrigger(jump);
  EXPECT_TRUE(a.GetBool("Jump"));
  a.ResetTrigger("Jump");
  EXPECT_FALSE(a.GetBool(jump));
  a.SetInteger(Animator::StringToHash("Place"), 4);
  EXPECT_EQ(a.GetInteger("Place"), 4);
  // Unknown parameters are logged, so an empty log shows that each id and name used above was
  // found.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnimatorTest, StringToHashIsStableAndTellsTheRacerParametersApart) {
  // FNV-1a: ids a script computed once stay valid across runs and builds.
  EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("")), 2166136261u);
  // Ids are plain ints. This hash has its top bit set and is negative as an int, so it is cast
  // back to unsigned for the comparison.
  EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("a")), 0xe40c292cu);
  const char* names[] = {"Grounded", "LeftWall",          "RightWall", "FrontWall", "Jump",
                         "Slide",    "JumpOverObstacles", "Vault",     "CanRun",    "NotMainMenu"};
  std::set<int> ids;
  for (const char* name : names) ids.insert(Animator::StringToHash(name));
  // A set drops duplicates, so equal sizes mean no two of these names share an id.
  EXPECT_EQ(ids.size(), std::size(names));
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedOncePerControllerAndName) {
  Animator& first = MakeAnimator("Runner");
  Animator& second = MakeAnimator("Rival");
  for (int i = 0; i < 10; ++i) {
    first.SetBool("Sprint", true);
    second.SetBool("Sprint", true);
    EXPECT_FALSE(first.GetBool("Sprint"));
  }
  // Thirty calls, reads included, from two animators on one controller leave a single line.
  EXPECT_EQ(CountContaining(log, "has no parameter \"Sprint\""), 1);
  first.SetTrigger("Dance");
  first.SetTrigger("Dance");
  EXPECT_EQ(CountContaining(log, "has no parameter \"Dance\""), 1);

  // The same name on another controller is another mistake worth a line.
  Animator& other = scene->CreateGameObject("Menu model").AddComponent<Animator>();
  // This controller is also named "Racer", so the second line shows that reports are kept per
  // controller object and not per controller name.
  other.setRuntimeAnimatorController(RacerController());
  other.SetBool("Sprint", true);
  EXPECT_EQ(CountContaining(log, "has no parameter \"Sprint\""), 2);
  EXPECT_TRUE(log.Contains(
      "Animator controller \"Racer\" has no parameter \"Sprint\" (used on \"Runner\"); the call is ignored",
      LogLevel::Error));
}

TEST_F(AnimatorTest, CallsOfTheWrongKindAreLoggedAndIgnored) {
  Animator& a = MakeAnimator();
  a.SetTrigger("CanRun");
  a.SetTrigger("CanRun");
  a.SetInteger("Grounded", 0);
  a.SetBool("Jump", true);
  EXPECT_FALSE(a.GetBool("CanRun"));
  EXPECT_TRUE(a.GetBool("Grounded"));
  EXPECT_FALSE(a.GetBool("Jump"));
  // Four wrong calls give three lines, because the repeated SetTrigger on CanRun is reported once.
  EXPECT_EQ(CountContaining(log, "of another kind"), 3);
  Frames(3);
  EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, WithoutAControllerCallsAreHarmless) {
  Animator& a = scene->CreateGameObject("bare").AddComponent<Animator>();
  a.SetBool("CanRun", true);
  a.SetTrigger("Jump");
  Frames(3);
  EXPECT_EQ(a.currentState(), nullptr);
  EXPECT_EQ(a.currentStateName(), "");
  EXPECT_FALSE(a.IsInState("Idle"));
  // Two calls were made without a controller, yet the complaint appears once.
  EXPECT_EQ(CountContaining(log, "has no controller"), 1);
}

TEST_F(AnimatorTest, ASwitchedOffAnimatorStandsStillAndRestartsWhenSwitchedOn) {
  Animator& a = MakeAnimator();
  a.SetBool("CanRun", true);
  Frame();
  Settle();
  ASSERT_TRUE(a.IsInState("Run"));
  a.gameObject().SetActive(false);
  Frames(10);
  a.gameObject().SetActive(true);
  // Checked before another frame runs, so the default state and parameters must be back by the
  // time SetActive returns.
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FALSE(a.GetBool("CanRun"));

  Animator& kept = MakeAnimator("kept");
  // With this flag set, the disabled component keeps its state, clip time and parameters, and goes
  // on from them.
  kept.keepAnimatorStateOnDisable = true;
  kept.SetBool("CanRun", true);
  Frame();
  Settle();
  const float time = kept.normalizedTime();
  kept.setEnabled(false);
  Frames(10);
  EXPECT_FLOAT_EQ(kept.normalizedTime(), time);
  kept.setEnabled(true);
  EXPECT_TRUE(kept.IsInState("Run"));
  EXPECT_TRUE(kept.GetBool("CanRun"));
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheSystem) {
  Animator& a = MakeAnimator();
  MakeAnimator("other");
  auto& system = engine->GetOrAddSystem<AnimatorSystem>();
  EXPECT_EQ(system.animatorCount(), 2u);
  Object::Destroy(a.gameObject());
  // The count is expected to drop only after these frames, not straight after Destroy.
  Frames(2);
  EXPECT_EQ(system.animatorCount(), 1u);
}

}  // namespace
}  // namespace ll::test
