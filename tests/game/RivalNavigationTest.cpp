/*
 * Checks how a rival steers sideways toward its nearestPlatform, and how it gets past a racer it
 * has run into. The steering tests mostly share FloatingRival(), which takes away gravity and
 * forward speed so that the sideways motion can be read on its own. They then step physics and
 * compare the pending acceleration with OneSteeringPush(), or look at the velocity and the model's
 * facing. The target stays reachable through `platform`, so a test can move it during the race.
 */
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::kRacerTuning;

class RivalNavigationTest : public RaceFixture {
 protected:
  // A rival floating high above an empty world, held in place except for its steering.
  void FloatingRival(Vector3 target) {
    // The runner starts 50 units behind, out of the rival's way.
    Begin({.runnerStart = {0, 0.8f, -50}, .rivalStarts = {{0, 20, 0}}});
    game::Enemy& e = rival();
    body(e).useGravity = false;
    e.forwardMoveSpeed = 0.0f;
    platform = &scene->CreateGameObject("Target");
    platform->transform().setPosition(target);
    e.nearestPlatform = *platform;
    StartRace();
  }
  // The expected sideways acceleration grows in proportion to the distance: a target 5 units off
  // pulls five times as hard as one at 1 unit.
  float OneSteeringPush(float distance) const {
    return kRacerTuning.jumpStrength * 0.02f * kRacerTuning.smoothTranslation * distance;
  }
  GameObject* platform = nullptr;
};

TEST_F(RivalNavigationTest, SteeringStartsATenthOfASecondLateAndGrowsWithDistance) {
  FloatingRival({5, 20, 0});
  // At 0.02 s a step, four steps make 0.08 s and the three that follow bring it to 0.14 s, so the
  // tenth of a second runs out between the two checks.
  Steps(4);
  EXPECT_FLOAT_EQ(body(rival()).pendingAcceleration().x, 0.0f);
  Steps(3);
  EXPECT_TRUE(rival().canNavigate);
  // The first push has already moved the rival a little nearer by the time the next one acts.
  const float distance = glm::distance(rival().transform().position(), platform->transform().position());
  EXPECT_NEAR(body(rival()).pendingAcceleration().x, OneSteeringPush(distance), OneSteeringPush(5.0f) * 0.05f);
  platform->transform().setPosition({-10, 20, 0});
  Steps(7);
  // The rival is still near x = 0, so the new target is about 10 units to its left; the bound for
  // 9 units leaves room for drift, and the minus sign shows that the push has turned round.
  EXPECT_LT(body(rival()).pendingAcceleration().x, -OneSteeringPush(9.0f));
}

TEST_F(RivalNavigationTest, TargetWithinOneUnitTurnsTheModelBackAndPushesNothing) {
  FloatingRival({0.9f, 20, 0});
  rival().playerBody->transform().setRotation(AngleAxis(45, kUp));
  Steps(10);
  EXPECT_FLOAT_EQ(body(rival()).pendingAcceleration().x, 0.0f);
  EXPECT_FLOAT_EQ(body(rival()).velocity().x, 0.0f);
  // The model started 45 degrees off, so after ten steps it must be below 40.5.
  EXPECT_LT(glm::degrees(glm::angle(rival().playerBody->transform().rotation())), 45.0f * 0.9f);
}

TEST_F(RivalNavigationTest, SidewaysSpeedIsCappedAtFourBeforeEachPush) {
  FloatingRival({100, 20, 0});
  Steps(200);
  // The cap acts before the push, so the speed after a step may exceed 4 by what one push adds in
  // 0.02 s.
  const float lastPush =
      OneSteeringPush(glm::distance(rival().transform().position(), platform->transform().position()));
  EXPECT_LE(body(rival()).velocity().x, 4.0f + lastPush * 0.02f + 1e-3f);
  EXPECT_GE(body(rival()).velocity().x, 4.0f - 1e-3f);
  // The cap also holds against a velocity far beyond it.
  body(rival()).setVelocity({20, 0, 0});
  Steps(1);
  EXPECT_LE(body(rival()).velocity().x, 4.0f + 1e-3f);
}

TEST_F(RivalNavigationTest, ModelTurnsTowardTheSideItIsPushedTo) {
  FloatingRival({-6, 20, 0});
  Steps(30);
  const Quaternion facing = rival().playerBody->transform().rotation();
  // An x of -0.3 in a unit vector means a turn of about 17 degrees to the left.
  EXPECT_LT((facing * kForward).x, -0.3f);  // facing left of the course
}

TEST_F(RivalNavigationTest, RivalWithoutTargetNeverSteers) {
  // FloatingRival() is not used here because it would assign a target.
  Begin({.runnerStart = {0, 0.8f, -50}, .rivalStarts = {{0, 20, 0}}});
  body(rival()).useGravity = false;
  StartRace();
  Steps(30);
  EXPECT_FLOAT_EQ(body(rival()).pendingAcceleration().x, 0.0f);
  EXPECT_FLOAT_EQ(rival().transform().position().x, 0.0f);
}

TEST_F(RivalNavigationTest, SteeringWaitsOutTheGroundAndWalls) {
  Floor();
  FloatingRival({5, 0.8f, 0});
  // The rival spawns at y = 20, so it is set down on the floor by hand and gets its gravity back.
  rival().transform().setPosition({0, 0.8f, 0});
  body(rival()).useGravity = true;
  // Thirty steps are 0.6 s, well past the steering delay, so the delay cannot be what keeps the
  // push away.
  Steps(30);
  EXPECT_TRUE(rival().grounded);
  EXPECT_FALSE(rival().canNavigate);
  EXPECT_FLOAT_EQ(body(rival()).pendingAcceleration().x, 0.0f);
}

class RacerContactTest : public RaceFixture {};

TEST_F(RacerContactTest, RivalsPassThroughAnotherRacerAfterTheFirstTouch) {
  Floor();
  Begin({.runnerStart = {0, 0.8f, 2.0f}, .rivalStarts = {{0, 0.8f, 0}}});
  rival().canMove = true;  // only the rival runs; the runner waits at its start
  Steps(100);
  // The rival starts 2 units behind, so it must get through the runner's place and 2 units beyond.
  // The runner itself may be nudged by the first touch, but by less than 0.6.
  EXPECT_GT(rival().transform().position().z, runner().transform().position().z + 2.0f);
  EXPECT_NEAR(runner().transform().position().z, 2.0f, 0.6f);
}

}  // namespace
}  // namespace ll::test
