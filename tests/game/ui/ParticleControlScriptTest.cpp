/*
 * Tests coins that burst from a particle system, scatter for about a second and then fly to a
 * target on the canvas. The fixture wires an inactive emitter to the target; Launch sets the coin
 * count and activates it, and UntilFirstStep runs frames until the start positions are recorded.
 * From then on tests count frames of a fixed length, so that the number of steering steps taken is
 * known. Positions and colours are read back from the particle system, and the end of a flight
 * from the "Finished" log line.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ParticleControlScript.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

constexpr float kFrame = 1.0f / 64.0f;  // s, a power of two so step fractions stay exact
constexpr float kFlightTime = 0.5f;     // s, 32 frames of steering

class CoinFlightTest : public SceneFixture {
 protected:
  CoinFlightTest() {
    GameObject& canvasObject = scene->CreateGameObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    GameObject& counter = scene->CreateGameObject("Counter", &canvasObject.transform());
    target = &counter.AddComponent<RectTransform>();
    target->Place({0.0f, 1.0f}, {200.0f, -110.0f}, {90.0f, 90.0f});

    GameObject& emitter = scene->CreateGameObject("Coins");
    ps = &emitter.AddComponent<ParticleSystem>();
    ps->main().looping = false;
    ps->main().playOnAwake = false;
    ps->main().startLifetime = 3.0f;
    ps->main().startSpeed = 0.0f;  // coins stay where they are born: the flight alone moves them
    ps->main().simulationSpace = ParticleSystemSimulationSpace::World;
    ps->emission().rateOverTime = 0.0f;
    ps->shape().shapeType = ParticleSystemShapeType::Sphere;
    ps->shape().radius = 300.0f;
    flight = &emitter.AddComponent<game::ParticleControlScript>();
    flight->pTime = kFlightTime;
    flight->reachPos = *target;
    // Left inactive so that a test can still change the flight's settings before Launch sets it
    // going.
    emitter.SetActive(false);
  }

  void Launch(int coins) {
    // The count goes in before activation, which starts the burst.
    flight->coinsCount = coins;
    ps->gameObject().SetActive(true);
  }
  // Burst and the second of scatter, up to the frame that records the starts and steers once.
  void UntilFirstStep() {
    while (flight->startPositions().empty() && Time::time() < 1.5) Frame(kFrame);
  }
  // Returns a copy, sized to the live count before it is filled, so a snapshot taken before a
  // frame can be compared with one taken after it.
  std::vector<Particle> Coins() const {
    std::vector<Particle> out(static_cast<std::size_t>(ps->particleCount()));
    ps->GetParticles(out);
    return out;
  }
  // Read afresh on each call, so it follows the target when a test moves it.
  Vector2 Target() const { return target->position(); }

  RectTransform* target = nullptr;
  ParticleSystem* ps = nullptr;
  game::ParticleControlScript* flight = nullptr;
};

// The 3-4-5 triangle keeps the numbers plain: the distance is 5, so a step of 2.5 covers half of
// it and ends at (1.5, 2).
TEST(CoinStepTest, MovesTowardsTheTargetByAtMostTheStep) {
  struct Case {
    Vector2 from, to;
    float step;
    Vector2 expected;
  };
  const Case cases[] = {
      {{5, 5}, {5, 5}, 3.0f, {5, 5}},        // already there
      {{0, 0}, {3, 4}, 5.0f, {3, 4}},        // exactly one step away
      {{0, 0}, {3, 4}, 9.0f, {3, 4}},        // closer than a step: lands on it
      {{0, 0}, {3, 4}, 2.5f, {1.5f, 2.0f}},  // half way
      {{0, 0}, {3, 4}, 0.0f, {0, 0}},        // no time passed
  };
  for (const Case& c : cases) {
    const Vector2 got = game::ParticleControlScript::MoveTowards(c.from, c.to, c.step);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.step;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.step;
  }
}

TEST_F(CoinFlightTest, BurstsAtTheScreenCentreAndRecordsEveryCoinAfterOneSecond) {
  Launch(5);
  EXPECT_EQ(ps->transform().position(), Vector3(540.0f, 960.0f, 0.0f));
  // 60 frames of 1/64 s come to 0.9375 s.
  Frames(60, kFrame);  // under a second: still scattering
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_TRUE(flight->startPositions().empty());
  UntilFirstStep();
  EXPECT_EQ(flight->startPositions().size(), 5u);
  EXPECT_GE(Time::time(), 1.0);
}

TEST_F(CoinFlightTest, AllCoinsArriveTogetherAfterTheFlightTime) {
  Launch(6);
  UntilFirstStep();
  const std::vector<Vector3> starts = flight->startPositions();
  // UntilFirstStep has already taken one step, and each covers 1/64 s of a 0.5 s flight, or 1/32
  // of the start distance. After 31 steps 1/32 is left, whether a coin started near or far.
  Frames(30, kFrame);  // 31 of the 32 steps done
  std::vector<Particle> coins = Coins();
  ASSERT_EQ(coins.size(), starts.size());
  for (std::size_t i = 0; i < coins.size(); ++i) {
    const float startDistance = glm::length(Target() - Vector2(starts[i]));
    const float left = glm::length(Target() - Vector2(coins[i].position));
    EXPECT_NEAR(left, startDistance / 32.0f, 0.01f * startDistance) << i;  // the same share for every coin
    EXPECT_EQ(coins[i].position.z, 0.0f);
    EXPECT_EQ(coins[i].startColor.a, 255) << "not there yet";
  }
  // These are steps 32 and 33. The positions can be compared exactly because a step at least as
  // long as the distance left lands on the target itself.
  Frames(2, kFrame);
  for (const Particle& coin : Coins()) EXPECT_EQ(Vector2(coin.position), Target());
  Frame(kFrame);  // the step after arrival measures 0 and hides the coin
  for (const Particle& coin : Coins()) EXPECT_EQ(coin.startColor, (Color32{0, 0, 0, 0}));
}

TEST_F(CoinFlightTest, FollowsAMovingTargetAtTheSpeedOfItsRecordedStart) {
  Launch(4);
  UntilFirstStep();
  const std::vector<Vector3> starts = flight->startPositions();
  const Vector2 firstTarget = Target();
  // Nine steps in all, so the coins are still well short of the first target when it moves.
  Frames(8, kFrame);
  target->setAnchoredPosition({900.0f, -400.0f});
  const Vector2 movedTarget = Target();
  ASSERT_NE(movedTarget, firstTarget);
  const std::vector<Particle> before = Coins();
  Frame(kFrame);
  const std::vector<Particle> after = Coins();
  for (std::size_t i = 0; i < after.size(); ++i) {
    const Vector2 moved = Vector2(after[i].position) - Vector2(before[i].position);
    // The step measures from the recorded start to where the target is now.
    const float expectedStep = glm::length(movedTarget - Vector2(starts[i])) / kFlightTime * kFrame;
    // The length of the step comes from the recorded start, not from where the coin is now: a
    // start 320 units from the moved target gives 320 / 0.5 / 64 = 10 units a frame.
    EXPECT_NEAR(glm::length(moved), expectedStep, 1e-3f) << i;
    // The direction, by contrast, is taken from the coin's current position, so it turns straight
    // towards the moved target.
    const Vector2 aim = glm::normalize(movedTarget - Vector2(before[i].position));
    EXPECT_NEAR(glm::dot(glm::normalize(moved), aim), 1.0f, 1e-4f) << i;
  }
  Frames(60, kFrame);
  for (const Particle& coin : Coins()) EXPECT_EQ(Vector2(coin.position), movedTarget);
}

TEST_F(CoinFlightTest, NoCoinsStillFinishesOnceTheEmitterStops) {
  Launch(0);
  Frames(90, kFrame);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(flight->startPositions().empty());
  EXPECT_EQ(log.Count("Finished"), 0);
  // 210 frames in total, about 3.3 s, which is past the 3 s lifetime set in the fixture.
  Frames(120, kFrame);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(log.Count("Finished"), 1);
  EXPECT_EQ(flight->timer(), 0.0f);
}

TEST_F(CoinFlightTest, StopsEmittingAfterAboutASecondOfSteeringAndFinishesWhenTheCoinsExpire) {
  Launch(3);
  UntilFirstStep();
  Frames(60, kFrame);  // 0.94 s of steering: timer just under 0.5
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_GT(flight->timer(), 0.45f);
  // Now 64 frames, a full second, since the first step.
  Frames(4, kFrame);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(log.Count("Finished"), 0) << "coins still alive";
  // The coins are about 2 s old here and live for 3 s, so two more seconds outlast them. Only then
  // is the finish logged, once, and the timer back at zero.
  Simulate(2.0f, kFrame);
  EXPECT_EQ(log.Count("Finished"), 1);
  EXPECT_EQ(flight->timer(), 0.0f);
}

TEST_F(CoinFlightTest, ParticlesBeyondTheRecordedCoinsAreLeftAlone) {
  Launch(3);
  Frames(10, kFrame);
  ps->Emit(2);  // alive when the starts are recorded: more than the coins asked for
  UntilFirstStep();
  // Five particles are alive at this point, but only the three asked for are recorded.
  EXPECT_EQ(flight->startPositions().size(), 3u);
  ps->Emit(4);  // and more born during the flight
  const std::vector<Particle> before = Coins();
  // Three coins, two early extras and four late ones.
  ASSERT_EQ(before.size(), 9u);
  // Long enough for the 32-step flight, yet short enough that no particle reaches its 3 s
  // lifetime. The count stays at nine and an index means the same particle in both snapshots.
  Frames(40, kFrame);
  const std::vector<Particle> after = Coins();
  ASSERT_EQ(after.size(), 9u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Vector2(after[i].position), Target()) << i;
  // With a start speed of 0 the extras have no motion of their own, so any change in position
  // would come from the steering.
  for (std::size_t i = 3; i < after.size(); ++i) {
    EXPECT_EQ(after[i].position, before[i].position) << i;
    EXPECT_EQ(after[i].startColor, before[i].startColor) << i;
  }
}

TEST_F(CoinFlightTest, ABadFlightTimeIsReportedOnceAndFallsBack) {
  flight->pTime = 0.0f;
  Launch(2);
  UntilFirstStep();
  // At the fallback of 1 s the flight takes 64 steps, and these frames make 81. The coins are then
  // about 2.3 s old and still alive to be checked.
  Frames(80, kFrame);
  EXPECT_EQ(log.Count("Coin flight time 0.000000 s is not positive; using 1.000000 s"), 1);
  for (const Particle& coin : Coins()) EXPECT_EQ(Vector2(coin.position), Target());
}

}  // namespace
}  // namespace ll::test
