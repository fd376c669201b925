/*
 * Checks how a primitive mesh and a scale become a concrete size, radius and height. The table
 * runs the static shape calculation without a scene, and the scene test then checks that a
 * renderer feeds that calculation with the scale of its whole parent chain. A wrong table row
 * points at the formula, while a failure in the nested test alone points at how the scale is
 * gathered.
 */
#include <gtest/gtest.h>

#include "engine/graphics/MeshRenderer.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

struct ShapeCase {
  const char* what;
  PrimitiveMesh mesh;
  Vector3 scale;
  Vector3 size;
  float radius;
  float height;
};

class PrimitiveShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapeTest, SizeFollowsTheScale) {
  const ShapeCase& c = GetParam();
  const PrimitiveShape shape = MeshRenderer::ShapeFor(c.mesh, c.scale);
  EXPECT_NEAR(shape.size.x, c.size.x, 1e-5f);
  EXPECT_NEAR(shape.size.y, c.size.y, 1e-5f);
  EXPECT_NEAR(shape.size.z, c.size.z, 1e-5f);
  EXPECT_NEAR(shape.radius, c.radius, 1e-5f);
  EXPECT_NEAR(shape.height, c.height, 1e-5f);
}

// Negative scales count by magnitude. Round shapes take their radius from half the larger of x and
// z, the sphere from the largest of all three. A capsule is twice its y scale tall but no shorter
// than its two caps: the squat one would be 2 * 0.2 = 0.4, so its diameter of 2 wins.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveShapeTest,
    ::testing::Values(
        ShapeCase{"unit box", PrimitiveMesh::Box, {1, 1, 1}, {1, 1, 1}, 0.0f, 1.0f},
        ShapeCase{"long floor", PrimitiveMesh::Box, {12, 0.5f, 80}, {12, 0.5f, 80}, 0.0f, 0.5f},
        ShapeCase{"mirrored box keeps its size", PrimitiveMesh::Box, {-2, 1, 3}, {2, 1, 3}, 0.0f, 1.0f},
        ShapeCase{"quad is flat", PrimitiveMesh::Quad, {2, 3, 5}, {2, 3, 0}, 0.0f, 3.0f},
        ShapeCase{"sphere stays round", PrimitiveMesh::Sphere, {1, 3, 2}, {3, 3, 3}, 1.5f, 3.0f},
        ShapeCase{"unit capsule", PrimitiveMesh::Capsule, {1, 1, 1}, {1, 2, 1}, 0.5f, 2.0f},
        ShapeCase{"racer capsule", PrimitiveMesh::Capsule, {0.8f, 0.6f, 0.6f}, {0.8f, 1.2f, 0.8f}, 0.4f, 1.2f},
        ShapeCase{"squat capsule is at least its caps", PrimitiveMesh::Capsule, {2, 0.2f, 1}, {2, 2, 2}, 1.0f, 2.0f},
        ShapeCase{"cylinder", PrimitiveMesh::Cylinder, {0.8f, 1.5f, 0.4f}, {0.8f, 3, 0.8f}, 0.4f, 3.0f}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) {
      std::string name = param.param.what;
      for (char& ch : name) {
        // GoogleTest refuses spaces in parameter names, so they become underscores; two texts must
        // not turn into the same name. The cast matters because std::isalnum is undefined for
        // negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

class MeshRendererTest : public SceneFixture {};

TEST_F(MeshRendererTest, ShapeUsesTheWorldScaleOfNestedObjects) {
  GameObject& parent = scene->CreateGameObject("racer");
  parent.transform().setLocalScale({2.0f, 2.0f, 2.0f});
  GameObject& child = scene->CreateGameObject("body", &parent.transform());
  child.transform().setLocalScale({0.5f, 1.0f, 0.5f});
  auto& renderer = child.AddComponent<MeshRenderer>();
  renderer.mesh = PrimitiveMesh::Capsule;
  const PrimitiveShape shape = renderer.shape();
  // The local scales multiply to (1, 2, 1): radius 0.5 * 1 and height 2 * 2. The child's local
  // scale alone would give 0.25 and 2.
  EXPECT_NEAR(shape.radius, 0.5f, 1e-5f);
  EXPECT_NEAR(shape.height, 4.0f, 1e-5f);
}

}  // namespace
}  // namespace ll::test
