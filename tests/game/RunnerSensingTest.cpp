/*
 * Checks what racers sense around them and what each finding sets: contact flags, animator
 * switches, the force direction, the limits on vertical speed, and landing dust. Floors and walls
 * are laid before Begin(). Some tests then step physics and read the outcome; others place the
 * racer or set its velocity and call CheckPlayerState() themselves, so that no physics step comes
 * between the change and the check.
 */
#include "engine/animation/Animator.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::kRacerTuning;

class RunnerSensingTest : public RaceFixture {
 protected:
  // Walls along the course just beyond the side rays' reach of a runner at x = 0.
  void LeftWall() { course.SideWall(-(kRacerTuning.capsuleRadius + 0.3f), -2.0f, -5.0f, 30.0f, 8.0f, 0.2f); }
  void RightWall() { course.SideWall(kRacerTuning.capsuleRadius + 0.3f, -2.0f, -5.0f, 30.0f, 8.0f, 0.2f); }
  // Call it after Begin(), once the runner exists. It sets the position and nothing more, so the
  // tests switch gravity off themselves to keep the runner up.
  void Airborne() {
    // No floor: hold the runner in the air and let sensing run.
    runner().transform().setPosition({0.0f, 3.0f, 0.0f});
  }
  bool AnimBool(const char* name) { return runner().playerAnimator->GetBool(name); }
};

TEST_F(RunnerSensingTest, StandingInTheOpen) {
  Floor();
  Begin();
  Steps(5);
  EXPECT_TRUE(runner().grounded);
  EXPECT_FALSE(runner().onLeftWall || runner().onRightWall || runner().onFrontWall || runner().onFrontWallSecondary);
  EXPECT_TRUE(AnimBool("Grounded"));
  // With ground contact alone the direction is straight up; a side wall adds a sideways part.
  EXPECT_EQ(runner().forceDirection, Vector3(0, 1, 0));
}

// The walls to lay and the force direction they should give. Its x part points away from the wall:
// 0.2 for a wall on the left, -0.2 for one on the right.
struct WallCase {
  const char* what;
  bool left, right;
  Vector3 force;
};

TEST_F(RunnerSensingTest, LastHitDecidesTheForceDirection) {
  const WallCase cases[] = {
      {"left wall", true, false, {0.2f, 1, 0}},
      {"right wall", false, true, {-0.2f, 1, 0}},
      {"both walls: right wins", true, true, {-0.2f, 1, 0}},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetScene();
    Floor();
    if (c.left) LeftWall();
    if (c.right) RightWall();
    Begin();
    Steps(3);
    EXPECT_TRUE(runner().grounded);
    // The flags are independent of each other: with two walls both are true, though the right one
    // alone decides the force direction.
    EXPECT_EQ(runner().onLeftWall, c.left);
    EXPECT_EQ(runner().onRightWall, c.right);
    EXPECT_EQ(AnimBool("LeftWall"), c.left);
    EXPECT_EQ(AnimBool("RightWall"), c.right);
    EXPECT_EQ(runner().forceDirection, c.force);
  }
}

TEST_F(RunnerSensingTest, WallRunClampActsOnlyInTheAir) {
  LeftWall();
  Begin();
  body(runner()).useGravity = false;
  Airborne();
  // The two speeds lie outside the limits on either side: a fall of 10 is slowed to 3 and a climb
  // of 40 to 30. Speeds are set just before each direct call, so the clamp is the only thing that
  // can change them.
  body(runner()).setVelocity({0, -10, 0});
  runner().CheckPlayerState();
  EXPECT_FALSE(runner().grounded);
  EXPECT_FLOAT_EQ(body(runner()).velocity().y, -3.0f);
  EXPECT_EQ(runner().forceDirection, Vector3(0.2f, 1, 0));
  body(runner()).setVelocity({0, 40, 0});
  runner().CheckPlayerState();
  EXPECT_FLOAT_EQ(body(runner()).velocity().y, 30.0f);
}

TEST_F(RunnerSensingTest, OnTheGroundBesideAWallTheVelocityIsNotClamped) {
  Floor();
  LeftWall();
  Begin();
  Steps(3);
  body(runner()).setVelocity({0, -10, 0});
  runner().CheckPlayerState();
  // Both contacts must be present here; otherwise an unchanged speed would say nothing about the
  // ground switching the clamp off.
  EXPECT_TRUE(runner().grounded && runner().onLeftWall);
  EXPECT_FLOAT_EQ(body(runner()).velocity().y, -10.0f);
}

TEST_F(RunnerSensingTest, AStepWithNoHitKeepsTheForceDirectionAndClearsEveryFlag) {
  LeftWall();
  Begin();
  body(runner()).useGravity = false;
  Airborne();
  // The first call beside the wall gives the direction a sideways part, which the second call, out
  // in the open, must leave alone.
  runner().CheckPlayerState();
  ASSERT_EQ(runner().forceDirection, Vector3(0.2f, 1, 0));
  runner().transform().setPosition({20.0f, 3.0f, 0.0f});  // far from everything
  runner().CheckPlayerState();
  // The direction outlives the contact that set it, so it cannot tell whether a wall is still
  // there; the flags can.
  EXPECT_EQ(runner().forceDirection, Vector3(0.2f, 1, 0));
  EXPECT_FALSE(runner().grounded || runner().onLeftWall || runner().onRightWall || runner().onFrontWall ||
               runner().onFrontWallSecondary);
  EXPECT_FALSE(AnimBool("LeftWall"));
}

TEST_F(RunnerSensingTest, NoLandingDustBeforeTheRaceStarts) {
  DrawFrames();  // dust is simulated only where it is seen
  Floor();
  Begin();
  Steps(20);
  // The runner has stood on the floor for 20 steps, yet its puff is still unspent, ready for the
  // first steps of the race.
  EXPECT_TRUE(runner().canPuff);
  EXPECT_EQ(runner().landPuff->particleCount(), 0);
  StartRace();
  Steps(2);
  EXPECT_FALSE(runner().canPuff);  // one puff is under way until the runner leaves the ground
  EXPECT_GT(runner().landPuff->particleCount(), 0);
}

TEST_F(RunnerSensingTest, RivalSensesTheSameWayWithTheRightWallWinning) {
  Floor();
  LeftWall();
  RightWall();
  // The runner waits 40 units ahead, so the walls are all the rival has beside it.
  Begin({.runnerStart = {0, 0.8f, 40}, .rivalStarts = {{0, 0.8f, 0}}});
  Steps(3);
  EXPECT_TRUE(rival().grounded && rival().onLeftWall && rival().onRightWall);
  EXPECT_EQ(rival().forceDirectionForTests(), Vector3(-0.2f, 1, 0));
  EXPECT_FALSE(rival().canNavigate);
}

TEST_F(RunnerSensingTest, RivalLeavingTheGroundAfterTheEndDoesNotNavigate) {
  Floor();
  Begin({.runnerStart = {0, 0.8f, 40}, .rivalStarts = {{0, 0.8f, 0}}});
  StartRace();
  Steps(3);
  // The race ends while the rival is still on the ground, so it loses contact only afterwards.
  race.manager->EndGame();
  rival().transform().setPosition({0, 6, 0});
  // Freezing rotation alone leaves the rival's position free, as it is in a normal fall.
  body(rival()).constraints = RigidbodyConstraints::FreezeRotation;
  // Called directly, so the check sees the rival exactly where it was placed, 6 units up and out
  // of reach of the floor.
  rival().CheckPlayerState();
  EXPECT_FALSE(rival().grounded);
  EXPECT_FALSE(rival().canNavigate);
}

}  // namespace
}  // namespace ll::test
