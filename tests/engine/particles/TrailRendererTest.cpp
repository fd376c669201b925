/*
 * Moves an object frame by frame and checks the points its trail renderer leaves behind. A frame
 * lays a point once the object is at least the minimum spacing from the last one, ages the points
 * it has and drops those older than the trail's time. MoveAndFrame shifts the object before
 * running the frame, so the new point lies at the new position. Points are held oldest first, and
 * laying depends on frames being drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/particles/TrailRenderer.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TrailRendererTest : public SceneFixture {
 protected:
  // A trail lays no points while nothing is drawn, so the tests need a render callback from the
  // start.
  TrailRendererTest() { DrawFrames(); }
  TrailRenderer& MakeTrail(float lifetime = 0.5f, float spacing = 0.5f) {
    Scene::BuildScope build(*scene);
    TrailRenderer& trail = scene->CreateGameObject("speed trail").AddComponent<TrailRenderer>();
    trail.time = lifetime;
    trail.minVertexDistance = spacing;
    return trail;
  }
  // One frame with the object `step` further along the course.
  void MoveAndFrame(TrailRenderer& trail, float step) {
    trail.transform().Translate({0.0f, 0.0f, step});
    Frame();
  }
};

TEST_F(TrailRendererTest, MotionLaysPointsAtTheMinimumSpacing) {
  TrailRenderer& trail = MakeTrail(5.0f, 0.5f);
  Frame();
  ASSERT_EQ(trail.positionCount(), 1);
  EXPECT_EQ(trail.GetPosition(0), Vector3(0.0f));
  // Steps of 0.2 reach 0.6 before the 0.5 spacing is met, and the distance is then measured from
  // there. The walk ends at 2.0, too near 1.8 for a fifth point.
  for (int i = 0; i < 10; ++i) MoveAndFrame(trail, 0.2f);  // 2 units in steps below the spacing
  EXPECT_EQ(trail.positionCount(), 4);                     // at 0, 0.6, 1.2, 1.8
  EXPECT_NEAR(trail.GetPosition(1).z, 0.6f, 1e-4);
  EXPECT_NEAR(trail.GetPosition(3).z, 1.8f, 1e-4);
  Frames(30);
  EXPECT_EQ(trail.positionCount(), 4) << "standing still lays nothing";
}

// A trail on a limb moves when anything above it moves; a trail left still lays its next point
// as soon as a smaller spacing lets it.
TEST_F(TrailRendererTest, MovesOfAnAncestorAndSpacingChangesReachAStillTrail) {
  TrailRenderer& trail = MakeTrail(5.0f, 0.5f);
  GameObject& body = scene->CreateGameObject("body");
  // The body stands at the origin, so the first point is laid at zero and later distances come
  // from the body's moves alone.
  trail.transform().SetParent(&body.transform());
  Frame();
  ASSERT_EQ(trail.positionCount(), 1);
  body.transform().Translate({0.0f, 0.0f, 0.3f});
  Frames(3);
  EXPECT_EQ(trail.positionCount(), 1) << "0.3 is below the spacing";
  trail.minVertexDistance = 0.2f;
  Frame();
  ASSERT_EQ(trail.positionCount(), 2) << "the object did not move, but 0.3 is now far enough";
  EXPECT_NEAR(trail.GetPosition(1).z, 0.3f, 1e-5);
  body.transform().Translate({0.0f, 0.0f, 0.3f});
  Frame();
  ASSERT_EQ(trail.positionCount(), 3);
  EXPECT_NEAR(trail.GetPosition(2).z, 0.6f, 1e-5);
}

TEST_F(TrailRendererTest, PointsAgeOutAfterTheirTime) {
  // 30 frames take 0.5 s and 31 take about 0.517 s. A limit of 0.51 falls between them, so
  // rounding cannot decide which point expires.
  TrailRenderer& trail = MakeTrail(0.51f, 0.1f);
  for (int i = 0; i < 12; ++i) MoveAndFrame(trail, 1.0f);
  EXPECT_EQ(trail.positionCount(), 12);
  Frames(20);  // the oldest point is 31 frames old, the next 30
  EXPECT_EQ(trail.positionCount(), 11);
  Frames(20);
  EXPECT_EQ(trail.positionCount(), 0);
  // The list is empty, but that must not count as a fresh start: a still object gets a new first
  // point after Clear or switching on, not after its points have aged out.
  Frames(5);
  EXPECT_EQ(trail.positionCount(), 0) << "a still object does not grow a new point";
  const auto points = trail.points();
  EXPECT_TRUE(points.empty());
}

TEST_F(TrailRendererTest, AgeGivesWidthAndColour) {
  TrailRenderer& trail = MakeTrail(1.0f);
  trail.startWidth = 0.4f;
  trail.endWidth = 0.0f;
  trail.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
  trail.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
  // The lifetime is 1 s, so age and share of life are the same number. Width runs evenly from 0.4
  // to 0, giving 0.2 halfway, and ages past the end keep the end width.
  EXPECT_FLOAT_EQ(trail.WidthAt(0.0f), 0.4f);
  EXPECT_FLOAT_EQ(trail.WidthAt(0.5f), 0.2f);
  EXPECT_FLOAT_EQ(trail.WidthAt(3.0f), 0.0f);
  const Color half = trail.ColorAt(0.5f);
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  EXPECT_FLOAT_EQ(half.b, 0.5f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
  Frame();
  MoveAndFrame(trail, 1.0f);
  ASSERT_EQ(trail.positionCount(), 2);
  // Index 0 is the older point, one frame old; the point laid in this frame still has age 0.
  EXPECT_NEAR(trail.points()[0].age, kFrame, 1e-6);
  EXPECT_FLOAT_EQ(trail.points()[1].age, 0.0f);
}

TEST_F(TrailRendererTest, SwitchedOffItLaysNothingAndComesBackEmpty) {
  TrailRenderer& trail = MakeTrail(5.0f, 0.1f);
  for (int i = 0; i < 5; ++i) MoveAndFrame(trail, 1.0f);
  ASSERT_EQ(trail.positionCount(), 5);
  trail.gameObject().SetActive(false);
  // The object moves on from z 5 to z 10 while the trail is off. Were the old points kept on
  // return, a long streak would join the two places.
  for (int i = 0; i < 5; ++i) MoveAndFrame(trail, 1.0f);
  EXPECT_EQ(trail.positionCount(), 5) << "no points while off";
  trail.gameObject().SetActive(true);
  // Emptied by the switch-on itself, before a frame has run.
  EXPECT_EQ(trail.positionCount(), 0);
  Frame();
  ASSERT_EQ(trail.positionCount(), 1);
  EXPECT_NEAR(trail.GetPosition(0).z, 10.0f, 1e-4) << "the trail starts where the object now is";
}

TEST_F(TrailRendererTest, NotEmittingLaysNothingButLetsPointsExpire) {
  TrailRenderer& trail = MakeTrail(0.5f, 0.1f);
  for (int i = 0; i < 3; ++i) MoveAndFrame(trail, 1.0f);
  trail.emitting = false;
  for (int i = 0; i < 3; ++i) MoveAndFrame(trail, 1.0f);
  EXPECT_EQ(trail.positionCount(), 3);
  // Longer than the 0.5 s the points live: ageing continues although emitting is off.
  Simulate(0.6f);
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailRendererTest, ClearEmptiesAndTheNextFrameStartsAfresh) {
  TrailRenderer& trail = MakeTrail(5.0f, 0.5f);
  for (int i = 0; i < 4; ++i) MoveAndFrame(trail, 1.0f);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
  // The object has not moved since Clear, yet a first point is laid where it stands.
  Frame();
  EXPECT_EQ(trail.positionCount(), 1);
}

TEST_F(TrailRendererTest, BadValuesAreLoggedAndSafe) {
  TrailRenderer& trail = MakeTrail(-1.0f, 0.1f);
  for (int i = 0; i < 3; ++i) MoveAndFrame(trail, 1.0f);
  EXPECT_EQ(trail.positionCount(), 0);
  // An index with no point behind it yields the zero vector.
  EXPECT_EQ(trail.GetPosition(2), Vector3(0.0f));
  // Three frames with the bad lifetime and one bad index leave two lines, so the lifetime cannot
  // be reported on each frame.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TrailRendererTest, NoPointIsLaidWhileNoFrameIsDrawn) {
  TrailRenderer& trail = MakeTrail(5.0f, 0.5f);
  engine->SetRenderCallback({});
  for (int i = 0; i < 10; ++i) MoveAndFrame(trail, 0.6f);
  EXPECT_EQ(trail.positionCount(), 0);
  DrawFrames();
  // One point appears, at the present position; the 6 units travelled undrawn are not filled in
  // afterwards.
  MoveAndFrame(trail, 0.6f);
  EXPECT_EQ(trail.positionCount(), 1);
}

}  // namespace
}  // namespace ll::test
