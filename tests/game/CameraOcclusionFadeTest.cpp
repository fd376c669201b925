#include <cmath>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawPose.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "game/race/CameraOcclusionFade.h"
#include "game/ui/DrawnView.h"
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

// Near the lens: the camera stands 7.3 units over the floor and 7.5 behind the runner, looking
// 26 degrees down the course.
class CameraNearLensTest : public CameraOcclusionFadeTest {
 protected:
  game::CameraOcclusionFade& fade() { return *race.camera->GetComponent<game::CameraOcclusionFade>(); }
  game::DrawnView View() { return game::DrawnView(*Camera::main()); }
  Vector3 Eye() { return Camera::main()->transform().position(); }
  // `units` from the lens along its line of sight, and `aside` to its right.
  Vector3 AlongTheView(float units, float aside = 0.0f) {
    const Quaternion look = Camera::main()->transform().rotation();
    return Eye() + look * kForward * units + look * kRight * aside;
  }
  // The share of the picture a racer's figure at `centre` covers now.
  float Share(Vector3 centre) {
    return CameraOcclusionFade::ViewShare(View(), PlayArea::Current().rect, centre, fade().figureHalfExtents);
  }
  // A rival that stays where the test puts it.
  void Hold(game::Enemy& r) { body(r).isKinematic = true; }
  float Opacity(game::Enemy& r) { return r.gameObject().GetComponentInChildren<MeshRenderer>()->material.opacity; }
};

TEST_F(CameraNearLensTest, AFiguresShareOfThePictureGrowsAsItNearsTheLens) {
  Floor();
  Begin();
  struct Case {
    const char* where;
    float along, aside;
    float least, most;
  };
  const Case cases[] = {
      {"around the lens", 0.0f, 0.0f, 1.0f, 1.0f},
      {"a step in front of the lens", 1.5f, 0.0f, 0.5f, 1.0f},
      {"where the runner stands", 9.9f, 0.0f, 0.01f, 0.08f},
      {"far down the course", 30.0f, 0.0f, 0.0f, 0.01f},
      {"behind the lens", -3.0f, 0.0f, 0.0f, 0.0f},
      {"beside the lens, out of the picture", 1.0f, 4.0f, 0.0f, 0.0f},
      {"beside the lens, reaching into the picture", 1.0f, 0.9f, 0.1f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const float share = Share(AlongTheView(c.along, c.aside));
    EXPECT_GE(share, c.least);
    EXPECT_LE(share, c.most);
  }
  for (const Vector2 window : {Vector2{540.0f, 1400.0f}, Vector2{960.0f, 540.0f}}) {
    Screen::SetResolution(static_cast<int>(window.x), static_cast<int>(window.y));
    EXPECT_FLOAT_EQ(Share(AlongTheView(0.0f)), 1.0f) << "of the play area, whatever the window";
  }
}

// A rival on a ledge right in front of the lens, in the runner's lane: fading it would still
// leave a see-through body over most of the picture.
TEST_F(CameraNearLensTest, ARivalRightInFrontOfTheLensIsNotDrawnOverThePicture) {
  Floor();
  Begin({.rivalStarts = {{0.0f, 0.8f, 3.0f}}});
  Hold(rival());
  rival().transform().setPosition(AlongTheView(1.8f));
  ASSERT_GT(Share(rival().transform().position()), 0.5f) << "it would cover most of the picture";
  ASSERT_TRUE(CameraOcclusionFade::Hides(Eye(), runner().transform().position(), rival().transform().position()));
  Frame();
  EXPECT_TRUE(DrawnAt(rival(), 0.0f)) << "gone the first frame, not over the fade";
  Simulate(0.5f);
  EXPECT_TRUE(DrawnAt(rival(), 0.0f));
  EXPECT_FLOAT_EQ(fade().OpacityOf(rival().gameObject()), 0.0f);
}

// It walks up the line of sight to the lens and back: never drawn at all while it would cover
// more than the largest share, solid again once far off.
TEST_F(CameraNearLensTest, ARivalNearingTheLensGoesBeforeItCoversTooMuchAndComesBackAfter) {
  Floor();
  Begin({.rivalStarts = {{0.0f, 0.8f, 3.0f}}});
  Hold(rival());
  const float largest = fade().largestViewShare;
  int framesTooNear = 0;
  for (int frame = 0; frame <= 120; ++frame) {
    const float along = 1.0f + std::abs(60 - frame) * 0.1f;  // 7 units off, to 1, and back
    rival().transform().setPosition(AlongTheView(along, 0.3f));
    Frame();
    // Where it is drawn this frame, between its last two physics steps.
    const float share = Share(DrawPosition(rival().transform(), engine->interpolationAlpha()));
    if (share > largest) {
      ++framesTooNear;
      EXPECT_EQ(Opacity(rival()), 0.0f) << "frame " << frame << ", covering " << share;
    }
  }
  EXPECT_GT(framesTooNear, 20);
  rival().transform().setPosition({3.0f, 0.8f, 3.0f});
  Simulate(0.5f);
  EXPECT_TRUE(DrawnAt(rival(), 1.0f));
}

}  // namespace
}  // namespace ll::test
