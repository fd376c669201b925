#include <algorithm>
#include <limits>
#include <string>

#include "game/prefabs/CoursePrefabs.h"
#include "game/race/CameraFallHold.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

constexpr float kGroundTop = -8.0f;      // the ground volume's top, as under a level's course
constexpr float kFloorEnd = 8.0f;        // z of the floor's far edge
constexpr float kStandingHeight = 0.8f;  // units from a floor's top to a standing racer's centre

// A floor that the runner leaves by its own running, a gap beyond it down to the ground under the
// course, and the camera following as in a level.
class CameraFallHoldTest : public RaceFixture {
 protected:
  CameraFallHoldTest() { DrawFrames(); }  // the hold is only ever seen
  void BeginOnAFloorBeforeAGap(float floorTop, bool held = true) {
    course.Platform(0.0f, floorTop, -10.0f, 10.0f + kFloorEnd, 9.0f);
    game::SpawnGround(*scene, {0.0f, kGroundTop - 1.0f, 50.0f}, {90.0f, 2.0f, 200.0f});
    Begin({.runnerStart = {0.0f, floorTop + kStandingHeight, 0.0f}});
    hold().setEnabled(held);
    StartRace();
  }
  game::CameraFallHold& hold() { return *race.camera->GetComponent<game::CameraFallHold>(); }
  float CameraHeight() { return race.camera->transform().position().y; }
  // The camera's lowest height through a fall to the ground and the return to the start.
  float LowestThroughAFall() {
    float lowest = std::numeric_limits<float>::max();
    for (int step = 0; step < 200 && runner().moves.falls == 0; ++step) {
      Steps(1);
      lowest = std::min(lowest, CameraHeight());
    }
    EXPECT_EQ(runner().moves.falls, 1);
    for (int step = 0; step < 30; ++step) {
      Steps(1);
      lowest = std::min(lowest, CameraHeight());
    }
    return lowest;
  }
};

TEST_F(CameraFallHoldTest, TheCameraStaysUpAtTheCourseWhileTheRunnerFallsToTheGroundAndComesBack) {
  struct Case {
    const char* floor;
    float top;
    bool followAloneSinksUnderIt;  // the longer the fall, the closer the follow trails the runner
  };
  const Case cases[] = {
      {"at the start's level", 0.0f, false},
      {"an upper tier", 4.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    ResetScene();
    BeginOnAFloorBeforeAGap(c.top, false);
    const float unheld = LowestThroughAFall();
    ResetScene();
    BeginOnAFloorBeforeAGap(c.top);
    const float riding = CameraHeight();
    const float lowest = LowestThroughAFall();
    EXPECT_GE(lowest, c.top + hold().lowestOverCourse - 0.05f);
    EXPECT_LT(lowest, riding - 1.0f) << "the camera sinks a little with the fall";
    EXPECT_FLOAT_EQ(hold().courseTop(), c.top);
    // The fixture shows what the hold is for: without it the camera goes lower.
    EXPECT_LT(unheld, c.top + hold().lowestOverCourse - 1.0f);
    EXPECT_EQ(unheld < c.top, c.followAloneSinksUnderIt);
  }
}

TEST_F(CameraFallHoldTest, OnceTheRunnerIsBackTheOffsetIsTheScenesAgain) {
  BeginOnAFloorBeforeAGap(0.0f);
  const Vector3 offset = race.camera->offset;
  LowestThroughAFall();
  EXPECT_EQ(hold().lift(), 0.0f);
  EXPECT_LT(glm::distance(race.camera->offset, offset), 1e-4f);
  Steps(20);
  EXPECT_NEAR(CameraHeight(), runner().transform().position().y + offset.y, 0.5f);
}

// A drop onto a lower part of the course is no fall: the camera goes all the way down with the
// runner, as the follow alone would take it.
TEST_F(CameraFallHoldTest, ADropOntoALowerFloorIsFollowedAllTheWayDown) {
  constexpr float kUpperTop = 4.0f;
  constexpr float kLowerTop = 0.0f;
  course.Platform(0.0f, kUpperTop, -10.0f, 10.0f + kFloorEnd, 9.0f);
  course.Platform(0.0f, kLowerTop, kFloorEnd, 60.0f, 9.0f);
  Begin({.runnerStart = {0.0f, kUpperTop + kStandingHeight, 0.0f}});
  StartRace();
  for (int step = 0; step < 150; ++step) {
    Steps(1);
    EXPECT_EQ(hold().lift(), 0.0f) << "step " << step;
  }
  EXPECT_EQ(runner().moves.falls, 0);
  EXPECT_NEAR(runner().transform().position().y, kLowerTop + kStandingHeight, 0.1f);
  EXPECT_NEAR(CameraHeight(), runner().transform().position().y + race.camera->offset.y, 0.3f);
  EXPECT_FLOAT_EQ(hold().courseTop(), kLowerTop);
}

}  // namespace
}  // namespace ll::test
