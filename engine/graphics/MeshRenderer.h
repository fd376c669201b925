#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/graphics/Material.h"

namespace ll {

// The built-in meshes, sized as designers know them at scale 1: a unit box, a sphere of
// diameter 1, a capsule and a cylinder 2 tall and 1 across, a 1 × 1 quad.
enum class PrimitiveMesh { Box, Capsule, Sphere, Cylinder, Quad };

// How big a primitive is drawn for a given object scale. Boxes and quads stretch freely; a
// sphere stays round (the largest axis wins); capsules and cylinders stay round across (the
// larger of X and Z), and a capsule is never shorter than its two end caps.
struct PrimitiveShape {
  Vector3 size{1.0f};   // units: full extents along the object's X, Y, Z
  float radius = 0.5f;  // units: sphere, capsule and cylinder radius (0 for box and quad)
  float height = 1.0f;  // units: along the object's Y, caps included
};

// Draws one primitive with its own material on this object.
class MeshRenderer final : public Component {
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Material material;           // this renderer's own instance
  bool castShadows = true;     // darkens what lies beneath it along the light
  bool receiveShadows = true;  // shows the shadows of others

  // Shape for the object's current world scale.
  PrimitiveShape shape() const { return ShapeFor(mesh, transform().lossyScale()); }
  static PrimitiveShape ShapeFor(PrimitiveMesh mesh, Vector3 scale);
};

}  // namespace ll
