#include "engine/ui/FloatingJoystick.h"
#include "game/autopilot/Autopilot.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

class AutopilotTest : public RaceFixture {
 protected:
  // The race with the autopilot on a stick of its own.
  void BeginPiloted(game::RaceSetup setup = {}) {
    Begin(setup);
    FloatingJoystick& stick = scene->CreateGameObject("Joystick").AddComponent<FloatingJoystick>();
    runner().joystick = stick;
    pilot = &scene->CreateGameObject("Autopilot").AddComponent<game::Autopilot>();
    pilot->runner = runner();
    pilot->joystick = stick;
    StartRace();
  }
  void RunUntilZ(float z) {
    int guard = 0;
    while (runner().transform().position().z < z && guard++ < 1000) Steps(1);
  }
  float x() { return runner().transform().position().x; }

  game::Autopilot* pilot = nullptr;
};

// On a wide platform the runner is brought to its middle, whatever stands beside it: a side wall's
// top is no floor to line up on.
TEST_F(AutopilotTest, KeepsToTheMiddleOfThePlatform) {
  struct Case {
    const char* what;
    float startX;
    float wallX;  // 0: no wall
  };
  const Case cases[] = {{"from the left", -3.0f, 0.0f},
                        {"from the right", 3.0f, 0.0f},
                        {"beside a tall wall", -3.0f, 4.75f},
                        {"beside a wall on its side", 3.0f, -4.75f}};
  for (const Case& c : cases) {
    ResetScene();
    course.Platform(0, 0, -10, 200, 9);
    if (c.wallX != 0.0f) course.SideWall(c.wallX, -3.0f, -10, 200, 7);
    BeginPiloted({.runnerStart = {c.startX, 0.8f, 0.0f}});
    Steps(100);
    EXPECT_NEAR(x(), 0.0f, 0.3f) << c.what;
  }
}

// Before a gap the runner moves over to where the landing platform is, staying on its own one.
TEST_F(AutopilotTest, LinesUpWithTheLandingPlatformBeforeAGap) {
  course.Platform(0, 0, -10, 30, 8);  // x -4..4, ends at z 20
  course.Platform(3, 0, 23, 30, 4);   // x 1..5
  BeginPiloted();
  RunUntilZ(19.0f);
  EXPECT_GT(x(), 2.3f);
  EXPECT_LT(x(), 3.7f);
  EXPECT_TRUE(runner().grounded);  // still on its platform
}

// A gap too long to jump with a side wall along it: the runner runs along the wall.
TEST_F(AutopilotTest, HugsTheSideWallOfAGapTooLongToJump) {
  course.Platform(0, 0, -10, 30, 9);  // ends at z 20
  course.Platform(0, 0, 28, 30, 9);
  course.SideWall(4.75f, -3.5f, 18, 12, 7);  // inner face at x 4.5
  BeginPiloted();
  RunUntilZ(19.5f);
  EXPECT_NEAR(pilot->targetX(), 4.5f - pilot->wallHugDistance, 0.05f);
  EXPECT_NEAR(x(), 4.5f - pilot->wallHugDistance, 0.2f);
  EXPECT_TRUE(runner().onRightWall);
}

// A plain gap with no wall: the runner stays on the middle line for its jump.
TEST_F(AutopilotTest, APlainGapIsJumpedFromTheMiddle) {
  course.Platform(0, 0, -10, 30, 9);
  course.Platform(0, 0, 23, 30, 9);
  course.SideWall(4.75f, -3.5f, 18, 7, 7);  // a wall is no reason to leave the line over a short gap
  BeginPiloted({.runnerStart = {-2.0f, 0.8f, 0.0f}});
  RunUntilZ(19.5f);
  EXPECT_NEAR(x(), 0.0f, 0.3f);
}

// A side booster beside the line: the runner steers through it and takes its speed bonus, where
// running on down the middle would miss it.
TEST_F(AutopilotTest, SteersThroughASideBoosterAhead) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side < 0.0f ? "on the left" : "on the right");
    ResetScene();
    course.Platform(0, 0, -10, 60, 9);
    game::SpawnObstacle(*scene, game::Obstacles::ObstaclesTypes::SideBooster, {3.5f * side, 1.5f, 12.0f},
                        {2.0f, 3.0f, 4.0f});
    BeginPiloted();
    const float before = runner().forwardMoveSpeed;
    RunUntilZ(11.0f);
    EXPECT_GT(x() * side, 2.5f);
    RunUntilZ(15.0f);
    EXPECT_GT(runner().forwardMoveSpeed, before);
  }
}

}  // namespace
}  // namespace ll::test
