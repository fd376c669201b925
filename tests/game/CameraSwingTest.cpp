#include "game/race/CameraControls.h"
#include "game/race/CameraSwing.h"
#include "game/race/GameManager.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

class CameraSwingTest : public RaceFixture {
 protected:
  Transform& camera() { return race.camera->transform(); }
  Vector3 runnerChest() { return runner().transform().position(); }
  // How straight the camera looks at the runner: 1 when the runner is dead ahead.
  float AimAtRunner() {
    const Vector3 forward = camera().rotation() * kForward;
    return glm::dot(forward, glm::normalize(runnerChest() - camera().position()));
  }
};

// The race ends: the camera circles the winner, keeping them in the picture, and ends up in front
// of them looking back at them.
TEST_F(CameraSwingTest, CirclesTheWinnerToItsFrontAfterTheFinish) {
  Floor();
  Begin();
  StartRace();
  Steps(60);
  const float aimWhileRacing = AimAtRunner();
  EXPECT_LT(camera().position().z, runnerChest().z);  // behind while racing
  race.manager->EndGame();

  Simulate(1.25f);
  auto* swing = race.camera->GetComponent<game::CameraSwing>();
  ASSERT_NE(swing, nullptr);
  EXPECT_GT(swing->progress(), 0.2f);
  EXPECT_LT(swing->progress(), 0.8f);
  EXPECT_GT(AimAtRunner(), aimWhileRacing - 0.05f) << "the winner left the middle of the picture mid-swing";

  Simulate(3.0f);
  EXPECT_FLOAT_EQ(swing->progress(), 1.0f);
  EXPECT_GT(camera().position().z, runnerChest().z);  // in front now
  EXPECT_GT(AimAtRunner(), aimWhileRacing - 0.05f);
  const float height = camera().position().y - runnerChest().y;
  EXPECT_GT(height, 0.0f);  // still looking down at them
}

// Without the end of the race the swing never starts, whatever happens on the course.
TEST_F(CameraSwingTest, StaysBehindTheRunnerDuringTheRace) {
  Floor();
  Begin();
  StartRace();
  race.manager->PauseGame();
  Simulate(1.0f);
  race.manager->ResumeGame();
  Simulate(3.0f);
  EXPECT_FLOAT_EQ(race.camera->GetComponent<game::CameraSwing>()->progress(), 0.0f);
  EXPECT_LT(camera().position().z, runnerChest().z);
}

}  // namespace
}  // namespace ll::test
