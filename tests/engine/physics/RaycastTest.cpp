/*
 * Checks what a single ray reports in a small scene with known distances. SetUp places a trigger,
 * a prop and a wall in a row along +Z, and a table of cases varies origin, direction, length and
 * layer mask against them. The other tests add, disable or move colliders, or start a second
 * engine, to check that a ray answers from the present scene.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ll::test {
namespace {

constexpr int kCourse = 8;
constexpr int kProps = 9;

class RaycastTest : public PhysicsFixture {
 protected:
  // Along +Z from the origin: a trigger at z 2, a prop box at z 4, a course wall at z 6.
  void SetUp() override {
    // The trigger shares the wall's layer, so a course mask cannot filter it out; only its trigger
    // flag can. With unit boxes the near faces lie at z 1.5, 3.5 and 5.5.
    Box("trigger", Vector3(0.0f, 0.0f, 2.0f), Vector3(1.0f), true).setLayer(kCourse);
    Box("prop", Vector3(0.0f, 0.0f, 4.0f)).setLayer(kProps);
    Box("wall", Vector3(0.0f, 0.0f, 6.0f)).setLayer(kCourse);
  }
};

// The expected distance is in units along the normalised direction and is not read when no hit is
// expected.
struct RayCase {
  const char* name;
  Vector3 origin;
  Vector3 direction;
  float length;
  int mask;
  const char* expectedCollider;  // null: no hit
  float expectedDistance;
};

class RaycastCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCaseTest, FindsTheClosestSolidColliderOnTheMaskedLayers) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool found = Physics::Raycast(c.origin, c.direction, hit, c.length, c.mask);
  // The overload without a hit result must give the same answer, for misses too.
  EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.length, c.mask), found);
  if (!c.expectedCollider) {
    EXPECT_FALSE(found);
    return;
  }
  // Stops the case here on a miss, because the checks below read the hit's collider.
  ASSERT_TRUE(found);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->gameObject().name(), c.expectedCollider);
  EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
  // The direction is normalised before it is scaled, so a direction of length 7 must still give a
  // distance in units.
  EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.expectedDistance)), 0.0f, 1e-3f);
  // The normal faces back along the ray: the rays that hit run along +Z and meet box faces square
  // on, so the dot product is -1.
  EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.direction)), -1.0f, 1e-3f);
}

// Distances follow from the near faces: from z 2.7 the prop's face at 3.5 is 0.8 away, and a ray
// of 3.4 from the origin ends just before it. A ray that starts at z 4, inside the prop, ignores
// the prop and meets the wall at 5.5 after 1.5 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastCaseTest,
    ::testing::Values(
        RayCase{"everythingSkipsTheTrigger", Vector3(0.0f), kForward, 10.0f, ~0, "prop", 3.5f},
        RayCase{"courseOnlyPassesTheProp", Vector3(0.0f), kForward, 10.0f, 1 << kCourse, "wall", 5.5f},
        RayCase{"propsOnly", Vector3(0.0f), kForward, 10.0f, 1 << kProps, "prop", 3.5f},
        RayCase{"shortSensingRay", Vector3(0.0f, 0.0f, 2.7f), kForward, 1.0f, ~0, "prop", 0.8f},
        RayCase{"shortRaySkipsTheTrigger", Vector3(0.0f, 0.0f, 1.0f), kForward, 3.0f, ~0, "prop", 2.5f},
        RayCase{"shortRayPastTheMaskedOut", Vector3(0.0f, 0.0f, 3.0f), kForward, 3.0f, 1 << kCourse, "wall", 2.5f},
        RayCase{"unnormalisedDirection", Vector3(0.0f), kForward * 7.0f, 10.0f, ~0, "prop", 3.5f},
        RayCase{"tooShort", Vector3(0.0f), kForward, 3.4f, ~0, nullptr, 0.0f},
        RayCase{"layerWithNothing", Vector3(0.0f), kForward, 10.0f, 1 << 3, nullptr, 0.0f},
        RayCase{"emptyMask", Vector3(0.0f), kForward, 10.0f, 0, nullptr, 0.0f},
        RayCase{"awayFromEverything", Vector3(0.0f), -kForward, 10.0f, ~0, nullptr, 0.0f},
        RayCase{"zeroDirection", Vector3(0.0f), Vector3(0.0f), 10.0f, ~0, nullptr, 0.0f},
        RayCase{"zeroLength", Vector3(0.0f), kForward, 0.0f, ~0, nullptr, 0.0f},
        RayCase{"startingInsideThePropFindsTheWall", Vector3(0.0f, 0.0f, 4.0f), kForward, 10.0f, ~0, "wall", 1.5f},
        RayCase{"shortRayStartingInsideTheProp", Vector3(0.0f, 0.0f, 4.0f), kForward, 2.0f, ~0, "wall", 1.5f}),
    [](const auto& test) { return std::string(test.param.name); });

// No step runs in this test, so both the new box and its disabled collider have to reach the query
// without one.
TEST_F(RaycastTest, SeesAColliderAddedSinceTheLastStepAndNotOneRemoved) {
  GameObject& late = Box("late", Vector3(0.0f, 0.0f, 1.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 10.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "late");
  late.GetComponent<BoxCollider>()->setEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 10.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "prop");
}

TEST_F(RaycastTest, HitsTheColliderOfABodyAndFollowsItAfterAStep) {
  Rigidbody& body = BoxBody("body", Vector3(3.0f, 0.0f, 0.0f));
  body.setVelocity(Vector3(0.0f, 0.0f, 50.0f));  // 1 unit per step
  Step();
  RaycastHit hit;
  // The ray comes from behind: after one step the body's centre is at z 1, so its far face is at
  // 1.5. At x 3 the body is clear of the row of boxes.
  ASSERT_TRUE(Physics::Raycast(Vector3(3.0f, 0.0f, 10.0f), -kForward, hit, 20.0f));
  EXPECT_EQ(hit.collider, body.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
}

// The facade keeps no world of its own: it asks the running engine's active scene each time, so
// a second engine's rays see its own scene, and the first engine's see theirs again after it.
TEST_F(RaycastTest, AsksTheActiveSceneOfTheRunningEngine) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 10.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "prop");
  {
    Engine second;
    Scene& other = second.sceneManager().ResetToEmptyScene("other");
    // The same ray that just found the prop finds nothing, as the second engine's scene is still
    // empty.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), kForward, 10.0f));
    GameObject& near = other.CreateGameObject("near");
    near.transform().setPosition(Vector3(0.0f, 0.0f, 1.0f));
    near.AddComponent<BoxCollider>();
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "near");
  }
  // The second engine is gone at the end of its block, and the first scene answers again with no
  // step or reset in between.
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 10.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "prop");
}

}  // namespace
}  // namespace ll::test
