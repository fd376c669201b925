#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace ll {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // counter-clockwise triangles seen from outside
};

// Unit shapes that the renderer scales per object: a box of edge 1, a sphere and a cylinder of
// diameter 1 (the cylinder 1 tall), a 1 × 1 quad facing -Z, all centred on the origin.
MeshData BuildBox();
MeshData BuildSphere(int segments, int rings);
MeshData BuildCylinder(int segments);
MeshData BuildQuad();
// A capsule keeps its round caps, so it is built for its real radius and height (caps
// included) rather than scaled.
MeshData BuildCapsule(float radius, float height, int segments, int capRings);

}  // namespace ll
