/*
 * Checks how local and world poses, parent links and version counters stay consistent as a
 * hierarchy changes. The tests build small trees in the fixture's scene, move or reparent a node,
 * then compare the poses read back through the getters. World poses are cached, so some tests read
 * a pose before the change to make a stale value show up afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

// Compares each component within 1e-5, since rotations bring in float rounding that exact equality
// would trip over.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class TransformTest : public SceneFixture {};

TEST_F(TransformTest, ChildWorldPositionComposesParentRotationAndScale) {
  Transform& parent = scene->CreateGameObject("p").transform();
  Transform& child = scene->CreateGameObject("c", &parent).transform();
  parent.setPosition({1, 0, 0});
  parent.setLocalRotation(AngleAxis(90, kUp));
  parent.setLocalScale(Vector3(2.0f));
  child.setLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then the parent's position: (0,0,1) becomes (0,0,2), then
  // (2,0,0), then (3,0,0).
  ExpectNear(child.position(), {3, 0, 0});  // +Z turned 90° about Y is +X, doubled
  child.setPosition({1, 4, 0});
  // The inverse path: (1,4,0) less the parent's (1,0,0) is (0,4,0), which a turn about Y leaves
  // alone and the scale of 2 halves.
  ExpectNear(child.localPosition(), {0, 2, 0});
  ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseByDefault) {
  Transform& a = scene->CreateGameObject("a").transform();
  Transform& b = scene->CreateGameObject("b").transform();
  a.setPosition({5, 0, 0});
  b.setPosition({1, 2, 3});
  b.SetParent(&a);
  ExpectNear(b.position(), {1, 2, 3});
  ExpectNear(b.localPosition(), {-4, 2, 3});
  // Passing false keeps the local values instead of the world pose, so the old local (-4,2,3)
  // becomes the world position.
  b.SetParent(nullptr, false);
  ExpectNear(b.position(), {-4, 2, 3});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCyclesAreRefused) {
  Transform& root = scene->CreateGameObject("root").transform();
  Transform& first = scene->CreateGameObject("first", &root).transform();
  Transform& second = scene->CreateGameObject("second", &root).transform();
  ASSERT_EQ(root.childCount(), 2u);
  EXPECT_EQ(&root.GetChild(0), &first);
  EXPECT_EQ(&root.GetChild(1), &second);
  // second is a child of root, so this would close a loop; the call leaves both links as they
  // were.
  root.SetParent(&second);
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(root.Find("second"), &second);
}

TEST_F(TransformTest, MovingAParentChangesTheVersionOfEveryDescendant) {
  Transform& root = scene->CreateGameObject("root").transform();
  Transform& grandchild = scene->CreateGameObject("gc", &scene->CreateGameObject("c", &root).transform()).transform();
  // Taken before the move, two levels above, to show that the change reaches past direct children.
  const auto before = grandchild.version();
  root.Translate({0, 1, 0});
  EXPECT_GT(grandchild.version(), before);
  ExpectNear(grandchild.position(), {0, 1, 0});
}

TEST_F(TransformTest, DestroyedChildLeavesItsParentsChildList) {
  Transform& root = scene->CreateGameObject("root").transform();
  GameObject& child = scene->CreateGameObject("c", &root);
  Object::Destroy(child);
  // The child list is checked after a frame has run, not straight after Destroy.
  Frame();
  EXPECT_EQ(root.childCount(), 0u);
}

}  // namespace
}  // namespace ll::test

namespace ll::test {
namespace {

TEST_F(TransformTest, ReparentingMovesCachedChildrenWithTheirNewParent) {
  Transform& oldParent = scene->CreateGameObject("old").transform();
  Transform& newParent = scene->CreateGameObject("new").transform();
  newParent.setPosition({10, 0, 0});
  Transform& node = scene->CreateGameObject("node", &oldParent).transform();
  Transform& leaf = scene->CreateGameObject("leaf", &node).transform();
  leaf.setLocalPosition({0, 1, 0});
  ExpectNear(leaf.position(), {0, 1, 0});  // caches filled
  const auto before = leaf.version();
  node.SetParent(&newParent, false);
  ExpectNear(leaf.position(), {10, 1, 0});
  EXPECT_GT(leaf.version(), before);
  // Back under a parent with a small count: the version still only grows.
  const auto middle = node.version();
  // Keeping the world pose leaves node at (10,0,0) though its old parent sits at the origin, so
  // leaf does not move either.
  node.SetParent(&oldParent, true);
  EXPECT_GT(node.version(), middle);
  ExpectNear(leaf.position(), {10, 1, 0});
}

}  // namespace
}  // namespace ll::test
