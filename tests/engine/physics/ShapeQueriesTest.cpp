#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/ShapeQueries.h"

namespace ll::test {
namespace {

using shapes::BoxEntry;

// A box turned about two axes, so no face lines up with the world's.
const btVector3 kHalf(1.0f, 0.5f, 2.0f);
btTransform TurnedBoxPose() {
  btQuaternion turn(btVector3(0, 1, 0), 0.5f);
  turn *= btQuaternion(btVector3(1, 0, 0), 0.2f);
  return btTransform(turn, btVector3(3.0f, 1.0f, -2.0f));
}

// Bullet's own ray test against the same box: what rays found before the exact test.
std::optional<BoxEntry> BulletRay(const btVector3& from, const btVector3& to, const btTransform& pose,
                                  const btVector3& half) {
  btBoxShape box(half);
  btCollisionObject object;
  object.setCollisionShape(&box);
  object.setWorldTransform(pose);
  btCollisionWorld::ClosestRayResultCallback callback(from, to);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), &object, &box, pose, callback);
  if (!callback.hasHit()) return std::nullopt;
  return BoxEntry{callback.m_closestHitFraction, callback.m_hitNormalWorld.normalized()};
}

struct RayCase {
  const char* name;
  btVector3 localFrom, localTo;  // in the box's frame
};

class RayEntersBoxTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayEntersBoxTest, AgreesWithBulletsRayTest) {
  const RayCase& c = GetParam();
  const btTransform pose = TurnedBoxPose();
  const btVector3 from = pose * c.localFrom, to = pose * c.localTo;
  const std::optional<BoxEntry> expected = BulletRay(from, to, pose, kHalf);
  BoxEntry entry;
  const bool hit = shapes::RayEntersBox(from, to, pose, kHalf, &entry);
  ASSERT_EQ(hit, expected.has_value());
  if (!hit) return;
  EXPECT_NEAR(entry.fraction, expected->fraction, 1e-3f);
  EXPECT_GT(entry.normal.dot(expected->normal), 0.999f);
  EXPECT_NEAR(entry.normal.length(), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RayEntersBoxTest,
    ::testing::Values(RayCase{"headOnThroughTheTop", btVector3(0.2f, 3.0f, 0.5f), btVector3(0.2f, -3.0f, 0.5f)},
                      RayCase{"slantedIntoTheSide", btVector3(-3.0f, 0.1f, -1.0f), btVector3(0.0f, -0.2f, 1.0f)},
                      RayCase{"intoTheEndFace", btVector3(0.5f, 0.0f, 5.0f), btVector3(0.4f, 0.1f, 1.0f)},
                      RayCase{"passesBeside", btVector3(1.2f, 3.0f, 0.0f), btVector3(1.2f, -3.0f, 0.0f)},
                      RayCase{"fromInsideFindsNothing", btVector3(0.0f, 0.0f, 0.0f), btVector3(0.0f, 3.0f, 0.0f)},
                      RayCase{"grazesJustInsideAnEdge", btVector3(0.99f, 3.0f, 1.99f), btVector3(0.99f, -3.0f, 1.99f)},
                      // Bullet's convex cast counts a ray within a centimetre of the box as a hit; beyond that
                      // both agree it passes.
                      RayCase{"grazesOutsideAnEdge", btVector3(1.03f, 3.0f, 1.99f), btVector3(1.03f, -3.0f, 1.99f)},
                      RayCase{"parallelToAFaceOutside", btVector3(-3.0f, 0.6f, 0.0f), btVector3(3.0f, 0.6f, 0.0f)},
                      RayCase{"parallelToAFaceInsideItsSlab", btVector3(-3.0f, 0.4f, 0.0f),
                              btVector3(3.0f, 0.4f, 0.0f)},
                      RayCase{"endsBeforeTheBox", btVector3(0.0f, 3.0f, 0.0f), btVector3(0.0f, 0.7f, 0.0f)},
                      RayCase{"awayFromTheBox", btVector3(0.0f, 1.0f, 0.0f), btVector3(0.0f, 3.0f, 0.0f)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RayEntersBoxTest, AxisAlignedSensingRayHitsTheFaceInFront) {
  // A racer's forward ray at a wall: the exact case nearly every sensing ray is.
  const btTransform pose(btQuaternion::getIdentity(), btVector3(0.0f, 1.0f, 10.0f));
  BoxEntry entry;
  ASSERT_TRUE(shapes::RayEntersBox(btVector3(0.0f, 0.5f, 8.5f), btVector3(0.0f, 0.5f, 9.5f), pose,
                                   btVector3(2.0f, 1.0f, 1.0f), &entry));
  EXPECT_FLOAT_EQ(entry.fraction, 0.5f);
  EXPECT_EQ(entry.normal, btVector3(0.0f, 0.0f, -1.0f));
  EXPECT_FALSE(shapes::RayEntersBox(btVector3(0.0f, 0.5f, 8.5f), btVector3(0.0f, 0.5f, 8.9f), pose,
                                    btVector3(2.0f, 1.0f, 1.0f), &entry));
}

TEST(SegmentCrossesAabbTest, FindsCrossingsAndMissesOfTheBounds) {
  const btVector3 low(0, 0, 0), high(1, 1, 1);
  EXPECT_TRUE(shapes::SegmentCrossesAabb(btVector3(-1, 0.5f, 0.5f), btVector3(2, 0.5f, 0.5f), low, high));
  EXPECT_TRUE(shapes::SegmentCrossesAabb(btVector3(0.5f, 0.5f, 0.5f), btVector3(0.6f, 0.5f, 0.5f), low, high));
  EXPECT_FALSE(shapes::SegmentCrossesAabb(btVector3(-1, 1.5f, 0.5f), btVector3(2, 1.5f, 0.5f), low, high));
  EXPECT_FALSE(shapes::SegmentCrossesAabb(btVector3(-1, -1, 0.5f), btVector3(0.4f, 2.5f, 0.5f), low, high));
  EXPECT_FALSE(shapes::SegmentCrossesAabb(btVector3(-2, 0.5f, 0.5f), btVector3(-0.1f, 0.5f, 0.5f), low, high));
}

// ---- capsule against box -------------------------------------------------------------------

constexpr float kRadius = 0.5f;
constexpr float kHalfHeight = 0.5f;  // of the core segment: a capsule 2 units tall
constexpr float kMargin = 0.04f;     // Bullet's margin of a solid box

shapes::Capsule UprightCapsule(btVector3 centre) {
  return {centre + btVector3(0, kHalfHeight, 0), centre - btVector3(0, kHalfHeight, 0), kRadius};
}

shapes::RoundedBox Box(const btTransform& pose, btVector3 half) {
  return {pose, half - btVector3(kMargin, kMargin, kMargin), kMargin};
}

TEST(CapsuleBoxContactTest, RestingOnAFloorTouchesAtOnePointUnderTheCapsule) {
  const auto floor = Box(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), btVector3(20, 0.5f, 20));
  const auto contact = shapes::ClosestCapsuleBox(UprightCapsule(btVector3(1, 1.01f, 2)), floor);
  ASSERT_TRUE(contact.separatedCores);
  EXPECT_NEAR(contact.distance, 0.01f, 1e-5f);
  EXPECT_NEAR(contact.normal.y(), 1.0f, 1e-6f);
  ASSERT_EQ(contact.count, 1);
  EXPECT_NEAR((contact.points[0].onBox - btVector3(1, 0, 2)).length(), 0.0f, 1e-5f);
  EXPECT_NEAR((contact.points[0].onCapsule - btVector3(1, 0.01f, 2)).length(), 0.0f, 1e-5f);
}

TEST(CapsuleBoxContactTest, AgainstAWallTouchesAlongItsWholeSide) {
  // The wall's face is at x = 2; the capsule's side 2 cm away, pressed in 3 cm further on the right.
  const auto wall = Box(btTransform(btQuaternion::getIdentity(), btVector3(2.5f, 1, 0)), btVector3(0.5f, 3, 5));
  const auto apart = shapes::ClosestCapsuleBox(UprightCapsule(btVector3(1.48f, 1, 0)), wall);
  ASSERT_TRUE(apart.separatedCores);
  EXPECT_NEAR(apart.distance, 0.02f, 1e-5f);
  EXPECT_NEAR(apart.normal.x(), -1.0f, 1e-6f);
  ASSERT_EQ(apart.count, 2);
  EXPECT_NEAR(std::min(apart.points[0].onBox.y(), apart.points[1].onBox.y()), 1 - kHalfHeight, 1e-5f);
  EXPECT_NEAR(std::max(apart.points[0].onBox.y(), apart.points[1].onBox.y()), 1 + kHalfHeight, 1e-5f);
  for (const auto& point : apart.points) EXPECT_NEAR(point.onBox.x(), 2.0f, 1e-5f);

  const auto pressed = shapes::ClosestCapsuleBox(UprightCapsule(btVector3(1.53f, 1, 0)), wall);
  ASSERT_TRUE(pressed.separatedCores);
  EXPECT_NEAR(pressed.distance, -0.03f, 1e-5f);
}

TEST(CapsuleBoxContactTest, OnAnEdgeThePushPointsAwayFromTheEdge) {
  // A capsule lying along Z beyond the box's top right edge, diagonally out from it.
  const auto box = Box(btTransform::getIdentity(), btVector3(1, 1, 3));
  const btVector3 edgeOfCore(1 - kMargin, 1 - kMargin, 0);
  const btVector3 out = btVector3(1, 1, 0).normalized();
  const btVector3 centre = edgeOfCore + out * (kRadius + kMargin + 0.1f);
  const shapes::Capsule capsule{centre + btVector3(0, 0, 1), centre - btVector3(0, 0, 1), kRadius};
  const auto contact = shapes::ClosestCapsuleBox(capsule, box);
  ASSERT_TRUE(contact.separatedCores);
  EXPECT_NEAR(contact.distance, 0.1f, 1e-5f);
  EXPECT_GT(contact.normal.dot(out), 0.9999f);
  EXPECT_EQ(contact.count, 2);  // parallel to the edge: touches along it
}

TEST(CapsuleBoxContactTest, DeepInsideNeedsThePenetrationTestAndGetsTheShortestPush) {
  const auto box = Box(btTransform::getIdentity(), btVector3(2, 2, 2));
  const shapes::Capsule capsule = UprightCapsule(btVector3(1.2f, 0, 0));  // core well inside
  EXPECT_FALSE(shapes::ClosestCapsuleBox(capsule, box).separatedCores);
  const auto contact = shapes::PenetratingCapsuleBox(capsule, box);
  // Out through the +X face: 2 − 1.2 = 0.8 to the face, plus the capsule's radius.
  EXPECT_NEAR(contact.distance, -(0.8f + kRadius), 1e-5f);
  EXPECT_NEAR(contact.normal.x(), 1.0f, 1e-6f);
  ASSERT_EQ(contact.count, 1);
  EXPECT_NEAR((contact.points[0].onBox - contact.points[0].onCapsule).dot(contact.normal), 0.8f + kRadius, 1e-5f);
}

TEST(CapsuleBoxContactTest, PenetrationAlongACrossAxisWhenTheCapsuleCutsACorner) {
  // A capsule tilted 45° through a corner region of a thin slab: the face pushes would be long,
  // sliding it off the corner along the slab's plane is short.
  const auto slab = Box(btTransform::getIdentity(), btVector3(1, 0.1f, 1));
  const btVector3 centre(1.0f, 0.0f, 1.0f);
  const btVector3 along = btVector3(1, 1, -1).normalized() * 0.5f;
  const shapes::Capsule capsule{centre + along, centre - along, 0.05f};
  const auto contact = shapes::PenetratingCapsuleBox(capsule, slab);
  EXPECT_LT(contact.distance, 0.0f);
  // Whatever axis wins, it must be no longer than the shortest face push.
  EXPECT_LE(-contact.distance, 0.06f + 0.05f + kMargin + 1e-4f);
}

// Bullet's GJK between the same capsule and box: the answer the closed form replaces.
struct GjkAnswer {
  btScalar distance;
  btVector3 normalOnBox;  // from the box toward the capsule
};
GjkAnswer BulletGjk(const btTransform& capsulePose, const btTransform& boxPose, btVector3 half) {
  btCapsuleShape capsule(kRadius, 2 * kHalfHeight);
  btBoxShape box(half);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector detector(&capsule, &box, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = capsulePose;
  input.m_transformB = boxPose;
  btPointCollector result;
  detector.getClosestPoints(input, result, nullptr);
  return {result.m_distance, result.m_normalOnBInWorld};
}

TEST(CapsuleBoxContactTest, AgreesWithBulletsGjkOnTurnedBoxesAndCapsules) {
  const btVector3 half(1.0f, 0.6f, 1.5f);
  const btTransform boxPose = TurnedBoxPose();
  struct Case {
    btVector3 localCentre;  // capsule centre in the box's frame
    btQuaternion tilt;      // capsule turn, world
  };
  const Case cases[] = {
      {btVector3(0.2f, 1.3f, 0.1f), btQuaternion::getIdentity()},
      {btVector3(1.7f, 0.2f, -0.4f), btQuaternion(btVector3(0, 0, 1), 0.3f)},
      {btVector3(-1.2f, 1.4f, 1.9f), btQuaternion(btVector3(1, 0, 1), 0.8f)},
      {btVector3(0.0f, -1.5f, -2.3f), btQuaternion(btVector3(1, 0, 0), 1.2f)},
      {btVector3(1.6f, 1.2f, 0.0f), btQuaternion(btVector3(0, 1, 0), 0.4f)},
  };
  for (const Case& c : cases) {
    const btTransform capsulePose(c.tilt, boxPose * c.localCentre);
    const GjkAnswer expected = BulletGjk(capsulePose, boxPose, half);
    const btVector3 halfAxis = capsulePose.getBasis() * btVector3(0, kHalfHeight, 0);
    const shapes::Capsule capsule{capsulePose.getOrigin() + halfAxis, capsulePose.getOrigin() - halfAxis, kRadius};
    const auto contact = shapes::ClosestCapsuleBox(capsule, Box(boxPose, half));
    ASSERT_TRUE(contact.separatedCores) << c.localCentre.x() << " " << c.localCentre.y() << " " << c.localCentre.z();
    EXPECT_NEAR(contact.distance, expected.distance, 2e-3f);
    EXPECT_GT(contact.normal.dot(expected.normalOnBox), 0.999f);
  }
}

}  // namespace
}  // namespace ll::test
