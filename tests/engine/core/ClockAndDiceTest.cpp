/*
 * Checks the engine's clock and its random numbers. The clock tests feed frames of chosen length
 * to the scene fixture and count what fires: fixed steps, delayed calls and delayed destruction.
 * The random tests create just an engine and look at range limits, even spread and repeatable
 * seeds.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class ClockTest : public SceneFixture {};

struct StepCounter : Behaviour {
  int fixedSteps = 0;
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    // Inside FixedUpdate the general deltaTime must give the fixed step and not the frame's
    // length.
    fixedDelta = Time::deltaTime();
  }
};

TEST_F(ClockTest, FixedStepsComeFromAnAccumulator) {
  StepCounter& c = scene->CreateGameObject("c").AddComponent<StepCounter>();
  // The remaining 0.01 s is half a step and stays in the accumulator for later frames.
  Frames(3, 1.0f / 60.0f);  // 0.05 s: two whole 0.02 s steps
  EXPECT_EQ(c.fixedSteps, 2);
  EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
  EXPECT_EQ(Time::frameCount(), 3u);
  EXPECT_NEAR(Time::time(), 0.05, 1e-6);
}

TEST_F(ClockTest, LongFramesAreClampedAndTimeScaleZeroStopsFixedSteps) {
  StepCounter& c = scene->CreateGameObject("c").AddComponent<StepCounter>();
  // Of the 5 s only 0.1 s counts, which is five steps of 0.02 s; unclamped it would be 250.
  Frame(5.0f);
  EXPECT_EQ(c.fixedSteps, 5);  // clamped to 0.1 s
  Time::setTimeScale(0.0f);
  Frames(10);
  EXPECT_EQ(c.fixedSteps, 5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
}

TEST_F(ClockTest, InvokeRunsOnceAfterTheDelayUnlessTheTargetIsDestroyed) {
  GameObject& a = scene->CreateGameObject("a");
  GameObject& b = scene->CreateGameObject("b");
  int aCalls = 0, bCalls = 0;
  a.AddComponent<StepCounter>().Invoke([&] { ++aCalls; }, 0.1f);
  b.AddComponent<StepCounter>().Invoke([&] { ++bCalls; }, 0.1f);
  // Destroyed while its call is still pending, b must never run it, because the function is tied
  // to the component.
  Object::Destroy(b);
  Frames(5, 0.02f);
  EXPECT_EQ(aCalls, 0);
  // The five frames before only just add up to the delay, so two more take the clock clearly past
  // 0.1 s.
  Frames(2, 0.02f);
  EXPECT_EQ(aCalls, 1);
  Frames(10, 0.02f);
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 0);
}

TEST_F(ClockTest, DelayedDestroyWaitsForItsTime) {
  Ref<GameObject> a = scene->CreateGameObject("a");
  Object::Destroy(*a, 0.5f);
  // 0.4 s is short of the delay, and two more frames bring it to 0.6 s.
  Frames(4, 0.1f);
  EXPECT_TRUE(a);
  Frames(2, 0.1f);
  EXPECT_FALSE(a);
}

TEST(RandomTest, RangeIsHalfOpenUniformAndSeedable) {
  Engine engine;
  Random::InitState(42);
  std::map<int, int> histogram;
  for (int i = 0; i < 30000; ++i) ++histogram[Random::Range(10, 13)];
  ASSERT_EQ(histogram.size(), 3u);
  for (auto [value, count] : histogram) {
    EXPECT_GE(value, 10);
    EXPECT_LT(value, 13);
    // Three values share 30000 draws, so each expects 10000 with a standard deviation of about 82.
    // A margin of 400 is nearly five of those, and the fixed seed makes the outcome repeatable.
    EXPECT_NEAR(count, 10000, 400);
  }
  Random::InitState(7);
  const int a = Random::Range(0, 1000000), b = Random::Range(0, 1000000);
  // The same seed must replay the sequence in order, not just its first number.
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::Range(0, 1000000), b);
}

TEST(RandomTest, EmptyOrReversedRangeAnswersTheLowerBound) {
  Engine engine;
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // An ordinary range that holds a single value, since the upper bound -2 is left out.
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

}  // namespace
}  // namespace ll::test
