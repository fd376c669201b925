/*
 * Generates the vertices and indices of the box, quad, sphere, cylinder and capsule on the CPU.
 * Apart from the quad, the builders fill an empty mesh through helpers that append a flat face, a
 * stack of rings or a disc. A helper notes the vertex count before it adds anything and offsets
 * its indices by it, which lets several parts share one mesh. Triangles wind counter-clockwise
 * seen from outside, and a change to the vertex order must keep that.
 */
#include "engine/render/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ll {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Narrows to the 16-bit index type, so a mesh can address at most 65536 vertices; a larger number
// would wrap round to an early one.
std::uint16_t Index(std::size_t i) { return static_cast<std::uint16_t>(i); }

// The winding holds only if uAxis × vAxis equals normal, as in -X × Z = Y for the top of the box.
void AddFace(MeshData& mesh, Vector3 normal, Vector3 uAxis, Vector3 vAxis) {
  const std::size_t base = mesh.vertices.size();
  const Vector3 centre = normal * 0.5f;
  const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vector2 c : corners) {
    const Vector3 p = centre + uAxis * (c.x - 0.5f) + vAxis * (c.y - 0.5f);
    // The course is left-handed, so U runs against the winding to read unmirrored.
    mesh.vertices.push_back({p, normal, {1.0f - c.x, c.y}});
  }
  for (std::size_t i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(Index(base + i));
}

// Rings of vertices around Y, `profile` giving (radius, y, v) from bottom to top; normals from
// `normalAt`. Used by spheres, capsules and cylinder sides.
template <class Profile>
void AddLathe(MeshData& mesh, int segments, int rows, Profile profile) {
  const std::size_t base = mesh.vertices.size();
  for (int row = 0; row <= rows; ++row) {
    // One vertex more than there are segments: the last repeats the first position at the other
    // end of U, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float angle = u * kTwoPi;
      const Vector3 around{std::sin(angle), 0.0f, std::cos(angle)};
      auto [position, normal, v] = profile(row, around);
      mesh.vertices.push_back({position, normal, {1.0f - u, v}});
    }
  }
  const std::size_t stride = static_cast<std::size_t>(segments) + 1;
  for (int row = 0; row < rows; ++row) {
    for (int s = 0; s < segments; ++s) {
      // The same spot on neighbouring rings: with 8 segments the stride is 9, so row 1, s 2 gives
      // a = base + 11 and b = base + 20.
      const std::size_t a = base + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(s);
      const std::size_t b = a + stride;
      for (std::size_t i : {a, a + 1, b + 1, a, b + 1, b}) mesh.indices.push_back(Index(i));
    }
  }
}

// AddLathe unpacks this by field order, so the order must stay.
struct LatheVertex {
  Vector3 position;
  Vector3 normal;
  float v;
};

// The rim gets vertices of its own because its flat normal differs from the radial one of a
// cylinder's side.
void AddDisc(MeshData& mesh, float y, bool facingUp, int segments) {
  const std::size_t centre = mesh.vertices.size();
  const Vector3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
  mesh.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float angle = static_cast<float>(s) / static_cast<float>(segments) * kTwoPi;
    const Vector3 p{0.5f * std::sin(angle), y, 0.5f * std::cos(angle)};
    mesh.vertices.push_back({p, normal, {0.5f + p.x, 0.5f + p.z}});
  }
  for (int s = 0; s < segments; ++s) {
    const std::size_t a = centre + 1 + static_cast<std::size_t>(s);
    if (facingUp) {
      for (std::size_t i : {centre, a, a + 1}) mesh.indices.push_back(Index(i));
    } else {
      for (std::size_t i : {centre, a + 1, a}) mesh.indices.push_back(Index(i));
    }
  }
}
}  // namespace

MeshData BuildBox() {
  MeshData mesh;
  AddFace(mesh, kUp, -kRight, kForward);  // +V points along the course: arrows lead forward
  AddFace(mesh, -kUp, kRight, kForward);
  AddFace(mesh, kRight, -kForward, kUp);
  AddFace(mesh, -kRight, kForward, kUp);
  AddFace(mesh, kForward, kRight, kUp);
  AddFace(mesh, -kForward, -kRight, kUp);
  return mesh;
}

MeshData BuildQuad() {
  MeshData mesh;
  const Vector3 normal = -kForward;
  const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // X falls as c.x grows, which makes the triangles counter-clockwise seen from -Z.
  for (Vector2 c : corners) mesh.vertices.push_back({{0.5f - c.x, c.y - 0.5f, 0.0f}, normal, {1.0f - c.x, c.y}});
  for (std::size_t i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(Index(i));
  return mesh;
}

MeshData BuildSphere(int segments, int rings) {
  MeshData mesh;
  AddLathe(mesh, segments, rings, [rings](int row, Vector3 around) {
    const float v = static_cast<float>(row) / static_cast<float>(rings);
    // Latitude from pole to pole: with 6 rings, row 0 gives -90° and row 3 the equator at 0°.
    const float polar = (v - 0.5f) * std::numbers::pi_v<float>;
    const Vector3 normal = around * std::cos(polar) + kUp * std::sin(polar);
    return LatheVertex{normal * 0.5f, normal, v};
  });
  return mesh;
}

MeshData BuildCylinder(int segments) {
  MeshData mesh;
  AddLathe(mesh, segments, 1, [](int row, Vector3 around) {
    const float v = static_cast<float>(row);
    return LatheVertex{around * 0.5f + kUp * (v - 0.5f), around, v};
  });
  AddDisc(mesh, 0.5f, true, segments);
  AddDisc(mesh, -0.5f, false, segments);
  return mesh;
}

MeshData BuildCapsule(float radius, float height, int segments, int capRings) {
  MeshData mesh;
  radius = std::max(radius, 0.0f);
  // A height below two radii leaves no body: the shape is then a full sphere of the given radius,
  // taller than asked.
  const float body = std::max(height - 2.0f * radius, 0.0f);
  // Rows: capRings for the lower cap, then capRings for the upper one; the body is the span
  // between the two equator rows.
  const int rows = 2 * capRings + 1;
  AddLathe(mesh, segments, rows, [=](int row, Vector3 around) {
    // With capRings 2, rows 0 to 2 lie at -90°, -45° and 0° and rows 3 to 5 at 0°, 45° and 90°.
    // capRings divides below, so it must be at least 1.
    const bool upper = row > capRings;
    const int capRow = upper ? row - capRings - 1 : row;
    const float polar =
        upper ? (static_cast<float>(capRow) / static_cast<float>(capRings)) * 0.5f * std::numbers::pi_v<float>
              : (static_cast<float>(capRow) / static_cast<float>(capRings) - 1.0f) * 0.5f * std::numbers::pi_v<float>;
    const Vector3 normal = around * std::cos(polar) + kUp * std::sin(polar);
    const float centreY = (upper ? 0.5f : -0.5f) * body;
    const Vector3 position = normal * radius + kUp * centreY;
    // V follows the real height, so the texture is not squeezed into the caps: radius 0.5 and
    // height 2 put the equators at y -0.5 and 0.5, v 0.25 and 0.75.
    const float v = height > 0.0f ? (position.y + 0.5f * height) / height : 0.0f;
    return LatheVertex{position, normal, v};
  });
  return mesh;
}

}  // namespace ll
