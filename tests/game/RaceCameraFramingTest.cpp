#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "game/BuildList.h"
#include "game/autopilot/PlayerModel.h"
#include "game/levels/LevelCatalogue.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

constexpr float kPortraitAspect = 540.0f / 960.0f;
constexpr float kStepSeconds = 0.02f;     // one physics step per frame
constexpr float kFeetBelowCentre = 0.8f;  // units, a racer's feet under its centre
constexpr float kHeadAboveCentre = 1.0f;  // units, the top of its head

// Where a world point is seen on the portrait screen, -1..1 each way from the bottom left, and
// whether it lies in front of the lens.
struct Seen {
  Vector2 at{0.0f};
  bool inFront = false;
  bool inPicture() const { return inFront && std::abs(at.x) <= 1.0f && std::abs(at.y) <= 1.0f; }
};

Seen Project(const Camera& camera, Vector3 world) {
  const Vector4 clip = camera.ProjectionMatrix(kPortraitAspect) * camera.ViewMatrix() * Vector4(world, 1.0f);
  return {Vector2(clip) / clip.w, clip.w > 0.0f};
}

std::string Describe(const char* what, Vector3 world, const Seen& seen) {
  std::ostringstream text;
  text << what << " (" << world.x << ", " << world.y << ", " << world.z << ") seen at (" << seen.at.x << ", "
       << seen.at.y << ")" << (seen.inFront ? "" : " behind the lens");
  return text.str();
}

// The point of the course `ahead` units down it from `runner`: on the top of the platform under
// that spot, the one nearest the runner's line; none over a gap or past the end.
std::optional<Vector3> CourseAhead(const game::LevelDescription& level, Vector3 runner, float ahead) {
  const float z = runner.z + ahead;
  std::optional<Vector3> best;
  for (const game::CourseBox& platform : level.platforms) {
    const Vector3 low = platform.center - platform.size * 0.5f, high = platform.center + platform.size * 0.5f;
    if (z < low.z || z > high.z) continue;
    const Vector3 point{std::clamp(runner.x, low.x, high.x), high.y, z};
    if (!best || std::abs(point.x - runner.x) < std::abs(best->x - runner.x)) best = point;
  }
  return best;
}

class RaceCameraFramingTest : public SceneFixture {
 protected:
  RaceCameraFramingTest() { game::InstallBuildList(engine->sceneManager()); }

  // The level's race under way with the autopilot at the stick, as a player's phone shows it.
  void StartRace(int buildIndex) {
    ASSERT_TRUE(engine->sceneManager().LoadNow(buildIndex));
    Frame(kStepSeconds);  // the scene starts: racers dressed and held
    Scene& level = engine->sceneManager().activeScene();
    runner = level.FindObjectOfType<game::PlayerScript>();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(game::UIManager::Instance);
    game::SeatPlayer(game::PlayerModel::Expert, level, *runner);
    game::UIManager::Instance->StartGamePressed();
  }

  bool RaceEnded() const { return game::GameManager::Instance && game::GameManager::Instance->gameEnded; }
  Vector3 RunnerCentre() const { return runner->transform().position(); }

  // The first of the runner's head, middle and feet that is out of the picture; empty when all are in.
  std::string RunnerOutOfPicture(const Camera& camera) const {
    for (float lift : {kHeadAboveCentre, 0.0f, -kFeetBelowCentre}) {
      const Vector3 point = RunnerCentre() + kUp * lift;
      const Seen seen = Project(camera, point);
      if (!seen.inPicture()) return Describe("the runner", point, seen);
    }
    return {};
  }

  game::PlayerScript* runner = nullptr;
};

// Over a whole race of level 6 (a climb, gaps, narrow platforms off the middle line), frame by
// frame: the runner stands whole in the lower half of the picture, and the course 15 and 20
// units ahead of it is in the picture above it.
TEST_F(RaceCameraFramingTest, TheRunnerAndTheCourseAheadStayInThePictureAllRace) {
  constexpr int kLevel = 6;
  const game::LevelLoadResult described = game::DescribeLevel(kLevel);
  ASSERT_TRUE(described.level);
  StartRace(kLevel);
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);

  int frames = 0, aheadChecked = 0, misses = 0;
  std::string firstMiss;
  std::vector<float> runnerHeights;  // where the runner's middle is seen, -1 bottom to 1 top
  auto miss = [&](const std::string& what) {
    if (misses++ == 0) firstMiss = "frame " + std::to_string(frames) + ": " + what;
  };
  constexpr int kMostFrames = 5000;  // 100 s, well past the level's time
  while (!RaceEnded() && frames < kMostFrames) {
    Frame(kStepSeconds);
    ++frames;
    if (const std::string out = RunnerOutOfPicture(*camera); !out.empty()) miss(out);
    const Seen runnerSeen = Project(*camera, RunnerCentre());
    runnerHeights.push_back(runnerSeen.at.y);
    if (runnerSeen.at.y >= 0.0f) miss(Describe("the runner in the upper half", RunnerCentre(), runnerSeen));
    for (float ahead : {15.0f, 20.0f}) {
      const std::optional<Vector3> course = CourseAhead(*described.level, RunnerCentre(), ahead);
      if (!course) continue;
      ++aheadChecked;
      const Seen seen = Project(*camera, *course);
      if (!seen.inPicture() || seen.at.y <= runnerSeen.at.y) miss(Describe("the course ahead", *course, seen));
    }
  }
  ASSERT_TRUE(RaceEnded()) << "the autopilot did not finish in " << frames << " frames";
  EXPECT_GT(aheadChecked, frames) << "most frames have course 15 and 20 units ahead";
  EXPECT_EQ(misses, 0) << firstMiss;
  // Jumps and climbs lift it for a moment; most of the race it runs in the lower third or so.
  const auto middle = runnerHeights.begin() + static_cast<std::ptrdiff_t>(runnerHeights.size() / 2);
  std::nth_element(runnerHeights.begin(), middle, runnerHeights.end());
  EXPECT_LT(*middle, -0.3f) << "the runner's usual place in the picture";
}

// After the finish the camera swings round to the winner's front: the winner stays whole in the
// picture all the way.
TEST_F(RaceCameraFramingTest, TheSwingAfterTheFinishKeepsTheWinnerInThePicture) {
  StartRace(6);
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  for (int frame = 0; frame < 5000 && !RaceEnded(); ++frame) Frame(kStepSeconds);
  ASSERT_TRUE(RaceEnded());
  const Vector3 behind = camera->transform().position() - RunnerCentre();
  for (int frame = 0; frame < 250; ++frame) {  // 5 s: the swing and the stop facing the winner
    Frame(kStepSeconds);
    const std::string out = RunnerOutOfPicture(*camera);
    ASSERT_TRUE(out.empty()) << "frame " << frame << " after the finish: " << out;
  }
  const Vector3 facing = camera->transform().position() - RunnerCentre();
  EXPECT_LT(glm::dot(Vector3(facing.x, 0.0f, facing.z), Vector3(behind.x, 0.0f, behind.z)), 0.0f)
      << "the camera went round to the winner's front";
}

}  // namespace
}  // namespace ll::test
