#include <gtest/gtest.h>

#include "engine/ui/FloatingJoystick.h"
#include "game/autopilot/Autopilot.h"
#include "game/levels/CoursePlanner.h"
#include "game/levels/LevelSceneBuilder.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

// A short course with one wall block across it but for an open lane on one side.
class OpenLaneTest : public SceneFixture {
 protected:
  struct Pass {
    float seconds = 0.0f;  // s from the start until the runner is past the block
    int climbs = 0;
  };
  static game::LevelDescription OneWallBlock(float openSide) {
    game::LevelDescription level;
    level.name = "Block";
    level.rivalNames = {"Ace"};
    game::CoursePlanner course(level);
    course.Start(1, 10.0f);
    course.Run(6.0f);
    blockZ = course.cursorZ();
    course.WallWithLane(4.0f, openSide);
    course.Run(10.0f);
    course.Finish();
    return level;
  }
  // Races the course with the pilot (or nobody) at the stick until the runner is well past the block.
  Pass Race(float openSide, bool piloted) {
    scene = &engine->sceneManager().ResetToEmptyScene("test");
    const game::LevelObjects objects = game::BuildLevelScene(*scene, OneWallBlock(openSide));
    game::PlayerScript& runner = *objects.race.runner;
    Frame();  // scene start: the race interface hands the runner its stick
    if (piloted) game::Autopilot::TakeOver(*scene, runner);
    objects.race.manager->StartGame();
    const float pastTheBlock = blockZ + 14.0f;
    const float step = engine->time().fixedDeltaTime;
    Pass pass;
    while (runner.transform().position().z < pastTheBlock && pass.seconds < 30.0f) {
      Frame(step);
      pass.seconds += step;
    }
    pass.climbs = runner.moves.climbs;
    return pass;
  }
  static inline float blockZ = 0.0f;
};

// The expert sees the block standing on the platform ahead and runs past it through the lane,
// on either side, well ahead of a runner nobody steers, who climbs it.
TEST_F(OpenLaneTest, TheExpertTakesTheOpenLaneInsteadOfClimbing) {
  constexpr float kClimbCostsAtLeast = 0.3f;  // s: a climb of a block this tall takes about half a second
  for (float openSide : {-1.0f, 1.0f}) {
    const Pass idle = Race(openSide, false);
    const Pass expert = Race(openSide, true);
    EXPECT_EQ(idle.climbs, 1) << "side " << openSide << ": the straight line should meet the block";
    EXPECT_EQ(expert.climbs, 0) << "side " << openSide;
    EXPECT_LT(expert.seconds + kClimbCostsAtLeast, idle.seconds) << "side " << openSide;
  }
}

}  // namespace
}  // namespace ll::test
