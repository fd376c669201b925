#include <cmath>
#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/race/CameraOcclusionFade.h"
#include "game/ui/RivalLabel.h"
#include "game/ui/RivalLabels.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::CameraOcclusionFade;

// Where a rival stands, seen from a camera 6 up and 7 back from a runner at the origin, or from
// one swung off to the runner's right.
TEST(CameraOcclusionFadeRule, ARivalHidesTheRunnerOnlyOnTheStretchBetweenCameraAndRunner) {
  const Vector3 behind{0.0f, 6.0f, -7.0f};
  const Vector3 offToTheRight{4.0f, 6.0f, -6.0f};
  const Vector3 runner{0.0f, 0.0f, 0.0f};
  struct Case {
    const char* where;
    Vector3 eye, rival;
    bool hides;
  };
  const Case cases[] = {
      {"right behind the runner", behind, {0.0f, 0.0f, -1.5f}, true},
      {"behind, its head over the runner's feet", behind, {0.0f, 0.0f, -2.5f}, true},
      {"behind, half a body aside", behind, {0.5f, 0.0f, -2.5f}, true},
      {"behind, off to one side", behind, {2.5f, 0.0f, -2.5f}, false},
      {"beside the runner", behind, {1.2f, 0.0f, 0.0f}, false},
      {"just ahead of the runner", behind, {0.0f, 0.0f, 1.0f}, false},
      {"in the runner's lane, near the camera", behind, {0.3f, 0.0f, -5.5f}, true},
      {"one lane over, near the camera", behind, {1.5f, 0.0f, -5.5f}, false},
      {"behind the camera", behind, {0.0f, 0.0f, -8.0f}, false},
      {"on a ledge behind, as high as the lines of sight", behind, {0.0f, 3.5f, -4.0f}, true},
      {"halfway along a slanted view", offToTheRight, {2.0f, 0.0f, -3.0f}, true},
      {"straight behind, out of a slanted view", offToTheRight, {0.0f, 0.0f, -3.0f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CameraOcclusionFade::Hides(c.eye, runner, c.rival), c.hides) << c.where;
  }
}

class CameraOcclusionFadeTest : public RaceFixture {
 protected:
  CameraOcclusionFadeTest() { DrawFrames(); }  // the fade is only ever seen
  // The racers held at the start: one rival between the camera and the runner, one beside.
  void BeginWithTwoRivals() {
    Floor();
    Begin({.rivalStarts = {{0.0f, 0.8f, -2.0f}, {1.8f, 0.8f, 0.0f}}});
  }
  game::Enemy& inTheWay() { return rival(0); }
  game::Enemy& beside() { return rival(1); }

  // Every part of the racer's model drawn at `opacity`.
  static ::testing::AssertionResult DrawnAt(const Component& racer, float opacity) {
    const std::vector<MeshRenderer*> parts = racer.gameObject().GetComponentsInChildren<MeshRenderer>();
    if (parts.empty()) return ::testing::AssertionFailure() << "the racer has no model";
    for (const MeshRenderer* part : parts) {
      if (std::abs(part->material.opacity - opacity) > 1e-4f) {
        return ::testing::AssertionFailure() << part->gameObject().name() << " at " << part->material.opacity;
      }
    }
    return ::testing::AssertionSuccess();
  }
  // Between solid and faded: the fade is under way.
  static bool Fading(const Component& racer) {
    const float opacity = racer.gameObject().GetComponentInChildren<MeshRenderer>()->material.opacity;
    return opacity > game::kFollowCameraStyle.fadedRivalOpacity && opacity < 1.0f;
  }
};

TEST_F(CameraOcclusionFadeTest, TheRivalInTheWayFadesOutWhileTheOneBesideStaysSolid) {
  BeginWithTwoRivals();
  const float faded = game::kFollowCameraStyle.fadedRivalOpacity;
  ASSERT_LT(faded, 1.0f);
  Steps(1);
  EXPECT_TRUE(Fading(inTheWay())) << "it fades over a few frames rather than vanishing";
  Simulate(game::kFollowCameraStyle.rivalFadeSeconds + 0.05f);
  EXPECT_TRUE(DrawnAt(inTheWay(), faded));
  EXPECT_TRUE(DrawnAt(beside(), 1.0f));
  EXPECT_TRUE(DrawnAt(runner(), 1.0f));
}

TEST_F(CameraOcclusionFadeTest, AFadedRivalComesBackOnceItIsOutOfTheWay) {
  BeginWithTwoRivals();
  Simulate(0.5f);
  ASSERT_TRUE(DrawnAt(inTheWay(), game::kFollowCameraStyle.fadedRivalOpacity));
  inTheWay().transform().setPosition({-3.0f, 0.8f, -2.0f});
  Steps(1);
  EXPECT_TRUE(Fading(inTheWay()));
  Simulate(game::kFollowCameraStyle.rivalFadeSeconds + 0.05f);
  EXPECT_TRUE(DrawnAt(inTheWay(), 1.0f));
  EXPECT_TRUE(DrawnAt(beside(), 1.0f));
}

// A label left solid over a see-through body would still fill the view the fade clears.
TEST_F(CameraOcclusionFadeTest, TheLabelOfARivalInTheWayFadesWithIt) {
  // Near the camera, in the runner's lane: its label stands below the runner, clear of it.
  Floor();
  Begin({.rivalStarts = {{0.3f, 0.8f, -4.5f}, {1.8f, 0.8f, 0.0f}}});
  Simulate(0.5f);
  ASSERT_TRUE(DrawnAt(inTheWay(), game::kFollowCameraStyle.fadedRivalOpacity));
  const game::RivalLabels* labels = scene->FindObjectOfType<game::RivalLabels>();
  ASSERT_NE(labels, nullptr);
  const game::RivalLabel* label = nullptr;
  for (const Ref<game::RivalLabel>& entry : labels->labels) {
    if (entry && entry->rival.get() == &inTheWay().gameObject()) label = entry.get();
  }
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->fade);
  EXPECT_LE(label->fade->alpha, game::kFollowCameraStyle.fadedRivalOpacity + 1e-4f);
}

}  // namespace
}  // namespace ll::test
