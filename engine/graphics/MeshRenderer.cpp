/*
 * Converts an object's scale into the size at which its primitive is drawn. Each axis is first
 * made finite and non-negative, then the rules of the chosen mesh decide size, radius and height.
 */
#include "engine/graphics/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {
// A mirrored or broken scale still draws something sensible: its size, not its sign.
float Extent(float scale) { return std::isfinite(scale) ? std::abs(scale) : 0.0f; }
}  // namespace

PrimitiveShape MeshRenderer::ShapeFor(PrimitiveMesh mesh, Vector3 scale) {
  const Vector3 s{Extent(scale.x), Extent(scale.y), Extent(scale.z)};
  PrimitiveShape shape;
  switch (mesh) {
    case PrimitiveMesh::Box:
      shape.size = s;
      shape.radius = 0.0f;
      shape.height = s.y;
      break;
    case PrimitiveMesh::Quad:
      shape.size = {s.x, s.y, 0.0f};
      shape.radius = 0.0f;
      shape.height = s.y;
      break;
    case PrimitiveMesh::Sphere: {
      const float diameter = std::max({s.x, s.y, s.z});
      shape.size = Vector3{diameter};
      shape.radius = diameter * 0.5f;
      shape.height = diameter;
      break;
    }
    case PrimitiveMesh::Capsule: {
      const float radius = 0.5f * std::max(s.x, s.z);
      shape.radius = radius;
      // The mesh is 2 tall at scale 1, hence the doubling. Scale (3, 1, 1) gives radius 1.5 and
      // height max(2, 3) = 3, just the two caps.
      shape.height = std::max(2.0f * s.y, 2.0f * radius);
      shape.size = {2.0f * radius, shape.height, 2.0f * radius};
      break;
    }
    case PrimitiveMesh::Cylinder: {
      const float radius = 0.5f * std::max(s.x, s.z);
      shape.radius = radius;
      // No minimum height here: scale (3, 1, 1) gives a flat disc 3 across and 2 tall.
      shape.height = 2.0f * s.y;
      shape.size = {2.0f * radius, shape.height, 2.0f * radius};
      break;
    }
  }
  return shape;
}

}  // namespace ll
