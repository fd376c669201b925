#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::kRacerTuning;

class ClimbTest : public RaceFixture {
 protected:
  static constexpr float kWallFace = 3.0f;
  static constexpr float kWallHeight = 4.0f;  // too tall to clear with the auto-jump
  void SetUp() override {
    Floor();
    course.FrontWall(0, 0, kWallFace, kWallHeight, 8, 6);
  }
};

// Follows a climb step by step: first touch of the upper ray, the lift while a front ray hits,
// then the 0.5 lift and the hurdle hop at the top, and running on over the wall.
TEST_F(ClimbTest, RunnerClimbsFromFirstTouchToTheTopAndRunsOn) {
  Begin();
  StartRace();
  game::PlayerScript& r = runner();
  int guard = 0;
  while (!r.onFrontWallSecondary && guard++ < 200) Steps(1);
  ASSERT_TRUE(r.onFrontWallSecondary);
  EXPECT_FALSE(r.canClimb);
  EXPECT_FALSE(r.canMoveForward);
  EXPECT_FALSE(body(r).useGravity);
  EXPECT_TRUE(r.playerAnimator->GetBool("FrontWall"));
  const float zAtWall = r.transform().position().z;

  // Rising at the lift speed without moving forward.
  const float y0 = r.transform().position().y;
  Steps(10);
  EXPECT_NEAR(r.transform().position().y - y0, 10 * kRacerTuning.upMoveSpeed * engine->time().fixedDeltaTime, 0.02f);
  EXPECT_NEAR(r.transform().position().z, zAtWall, 1e-3f);

  // The top: the climb ends, the runner is set higher and hops.
  guard = 0;
  while (!r.canClimb && guard++ < 400) Steps(1);
  ASSERT_TRUE(r.canClimb);
  EXPECT_TRUE(body(r).useGravity);
  EXPECT_TRUE(r.canMoveForward);
  EXPECT_FALSE(r.canJump);  // the hurdle hop is under way
  EXPECT_FALSE(r.playerAnimator->GetBool("FrontWall"));

  Steps(25);
  EXPECT_GT(r.transform().position().z, kWallFace + 1.0f);
  EXPECT_NEAR(r.transform().position().y, kWallHeight + kRacerTuning.capsuleHeight * 0.5f, 0.05f);
  EXPECT_TRUE(r.grounded);
}

TEST_F(ClimbTest, ClimbResetsBoostsEveryStepOfIt) {
  Begin();
  StartRace();
  game::PlayerScript& r = runner();
  r.forwardMoveSpeed = r.defaultForwardMoveSpeed + 2;
  int guard = 0;
  while (!r.onFrontWallSecondary && guard++ < 200) Steps(1);
  r.jumpStrength = r.defaultJumpStrength + 3;
  Steps(1);
  EXPECT_FLOAT_EQ(r.forwardMoveSpeed, r.defaultForwardMoveSpeed);
  EXPECT_FLOAT_EQ(r.jumpStrength, r.defaultJumpStrength);
}

TEST_F(ClimbTest, HurdleHopAtTheTopFailsSilentlyWhenAJumpIsUnderWayButTheLiftStillHappens) {
  Begin();
  StartRace();
  game::PlayerScript& r = runner();
  int guard = 0;
  while (!r.onFrontWallSecondary && guard++ < 200) Steps(1);
  // Rise until the head clears the top, holding the jump gate closed just before.
  guard = 0;
  while (r.transform().position().y + kRacerTuning.upperSensor.y < kWallHeight - 0.05f && guard++ < 400) Steps(1);
  r.canJump = false;
  const float before = r.transform().position().y;
  guard = 0;
  while (!r.canClimb && guard++ < 100) Steps(1);
  ASSERT_TRUE(r.canClimb);
  EXPECT_GT(r.transform().position().y - before, 0.5f - 1e-3f);
  EXPECT_LE(body(r).velocity().y, 0.0f);  // no hop
}

TEST_F(ClimbTest, RivalClimbsTheSameWallAndRunsOn) {
  Begin({.runnerStart = {0, kWallHeight + 1, 20}, .rivalStarts = {{0, 0.8f, 0}}});
  StartRace();
  game::Enemy& e = rival();
  int guard = 0;
  while (!(e.grounded && e.transform().position().y > kWallHeight) && guard++ < 400) Steps(1);
  Steps(10);
  EXPECT_GT(e.transform().position().z, kWallFace + 1.0f);
  EXPECT_NEAR(e.transform().position().y, kWallHeight + kRacerTuning.capsuleHeight * 0.5f, 0.05f);
  EXPECT_TRUE(e.grounded);
}

}  // namespace
}  // namespace ll::test
