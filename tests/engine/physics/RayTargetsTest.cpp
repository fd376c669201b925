/*
 * Compares the world's ray queries with a slow reference that tests boxes one at a time.
 * BuildCourse lays out seeded boxes and records each solid one in pieces; CompareRays then sends
 * random rays through Physics::Raycast and through ClosestByTestingAll, and expects the same
 * object at the same distance. The course must be built first, since the reference knows only what
 * pieces holds. The remaining tests move, turn and destroy a static box, and move a body or change
 * its layer, to check that rays see the current state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/ShapeQueries.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ll::test {
namespace {

// Holds half extents, while Box takes full edge lengths: a size of 2 is stored here as 1.
struct Piece {
  std::string name;
  Vector3 position;
  Quaternion rotation;
  Vector3 half;  // units
};

// Bullet's ray test stops within about a centimetre of a surface, more along a grazing ray.
constexpr float kBulletsTolerance = 0.012f;  // units

class RayTargetsTest : public PhysicsFixture {
 protected:
  // A course along +Z: floor tiles, turned blocks, a long ground plane, triggers and a crate body.
  void BuildCourse() {
    // The fixed seed repeats the same course on each run of a build, so a failing ray index can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The slab reaches from z -10 to 130, beyond both ends of the course, with its top at y -3.5.
    AddPiece("ground", Vector3(0.0f, -4.0f, 60.0f), IdentityRotation(), Vector3(30.0f, 1.0f, 140.0f));
    for (int i = 0; i < 40; ++i) {
      const float z = 3.0f * static_cast<float>(i);
      const Vector3 position(unit(random) * 6.0f - 3.0f, unit(random) * 2.0f, z);
      const Vector3 size(0.5f + unit(random) * 3.0f, 0.3f + unit(random) * 2.0f, 0.5f + unit(random) * 4.0f);
      Quaternion rotation = IdentityRotation();
      // The axis has y = 1 before it is normalised, so its length cannot be zero.
      if (i % 3 == 0) {
        rotation = AngleAxis(unit(random) * 90.0f, glm::normalize(Vector3(unit(random), 1.0f, unit(random))));
      }
      AddPiece("piece" + std::to_string(i), position, rotation, size);
      // Trigger volumes are left out of pieces on purpose: a ray that reported one would disagree
      // with the reference.
      if (i % 5 == 0) Box("volume" + std::to_string(i), Vector3(0.0f, 1.0f, z + 1.0f), Vector3(4.0f), true);
    }
    // Gravity is off by default here, so the step below does not drop the crate away from the pose
    // recorded for it.
    BoxBody("crate", Vector3(1.0f, 4.0f, 20.0f));
    pieces.push_back({"crate", Vector3(1.0f, 4.0f, 20.0f), IdentityRotation(), Vector3(0.5f)});
    Step();
  }

  void AddPiece(const std::string& name, Vector3 position, Quaternion rotation, Vector3 size) {
    Box(name, position, size).transform().setRotation(rotation);
    pieces.push_back({name, position, rotation, size * 0.5f});
  }

  // The closest piece along the segment by testing every one: what the world's slices must find.
  const Piece* ClosestByTestingAll(const btVector3& from, const btVector3& to, float* fraction) const {
    // The fraction starts at 1, the segment's end, and only a smaller one replaces it. A miss
    // therefore returns null with 1, and on a tie the earlier piece stays.
    const Piece* closest = nullptr;
    *fraction = 1.0f;
    for (const Piece& piece : pieces) {
      const btTransform pose(btQuaternion(piece.rotation.x, piece.rotation.y, piece.rotation.z, piece.rotation.w),
                             btVector3(piece.position.x, piece.position.y, piece.position.z));
      shapes::BoxEntry entry;
      if (shapes::RayEntersBox(from, to, pose, btVector3(piece.half.x, piece.half.y, piece.half.z), &entry) &&
          entry.fraction < *fraction) {
        *fraction = entry.fraction;
        closest = &piece;
      }
    }
    return closest;
  }

  // Random rays through the course; returns how many hit something.
  int CompareRays(int count, float longest) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < count; ++i) {
      // Origins span x -5 to 5, y -1 to 5 and z -2 to 123, so some rays may start inside a piece.
      const Vector3 origin(unit(random) * 10.0f - 5.0f, unit(random) * 6.0f - 1.0f, unit(random) * 125.0f - 2.0f);
      const Vector3 direction = glm::normalize(Vector3(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f));
      const float length = 0.2f + unit(random) * longest;
      const Vector3 end = origin + direction * length;
      float fraction = 1.0f;
      const Piece* expected =
          ClosestByTestingAll(btVector3(origin.x, origin.y, origin.z), btVector3(end.x, end.y, end.z), &fraction);
      RaycastHit hit;
      const bool found = Physics::Raycast(origin, direction, hit, length);
      EXPECT_EQ(found, expected != nullptr) << "ray " << i;
      // A disagreement was already reported above; skipping here keeps a null piece or an unset
      // collider from being read. Rays that both sides call a miss are not counted.
      if (!found || !expected) continue;
      ++hits;
      EXPECT_EQ(hit.collider->gameObject().name(), expected->name) << "ray " << i;
      // The fraction is relative to the segment, so 0.25 of a ray 2 units long is a distance of
      // 0.5.
      EXPECT_NEAR(hit.distance, fraction * length, 1e-4f) << "ray " << i;
    }
    return hits;
  }

  std::vector<Piece> pieces;
};

TEST_F(RayTargetsTest, ShortAndLongRaysFindTheClosestOfAllPieces) {
  BuildCourse();
  // The minimum counts keep the comparison from passing merely because nearly all rays missed.
  EXPECT_GT(CompareRays(3000, 3.0f), 100);   // sensing rays
  EXPECT_GT(CompareRays(1000, 60.0f), 300);  // rays across much of the course
}

TEST_F(RayTargetsTest, AStaticPieceMovedOrRemovedIsSeenWhereItIsNow) {
  GameObject& wall = Box("wall", Vector3(0.0f, 0.0f, 5.0f));
  Box("far", Vector3(0.0f, 0.0f, 9.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  // This move is published by SyncTransforms alone, the later ones by a whole step. The near face
  // lies half a unit before the centre, so z 3 gives 2.5.
  wall.transform().setPosition(Vector3(0.0f, 0.0f, 3.0f));
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

  wall.transform().setPosition(Vector3(0.0f, 0.0f, 7.0f));
  Step();
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);

  // Turned by 45 degrees, the unit box points an edge at the ray, sqrt(0.5) or about 0.707 before
  // its centre, giving about 6.293.
  wall.transform().setRotation(AngleAxis(45.0f, kUp));
  Step();
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 7.0f - std::sqrt(0.5f), 1e-3f);

  Object::Destroy(wall);
  Step();
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 20.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
}

TEST_F(RayTargetsTest, ABodyIsHitWhereTheLastStepLeftItAndOnlyOnItsLayer) {
  Rigidbody& racer = CapsuleBody("racer", Vector3(0.0f, 0.0f, 5.0f));
  racer.gameObject().setLayer(9);
  racer.setVelocity(Vector3(0.0f, 0.0f, 50.0f));  // a unit per step
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, hit, 20.0f));
  // One step takes the centre from z 5 to 6, and the radius of 0.5 puts the surface at 5.5.
  EXPECT_NEAR(hit.distance, 5.5f, kBulletsTolerance);  // capsules keep Bullet's own ray test
  EXPECT_EQ(hit.collider, racer.GetComponent<CapsuleCollider>());
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), kForward, 20.0f, ~(1 << 9)));
  // A layer changed between steps counts at once, both ways.
  racer.gameObject().setLayer(10);
  EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), kForward, 20.0f, ~(1 << 9)));
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), kForward, 20.0f, 1 << 9));
  // From inside its own capsule a racer's sensing ray does not see itself.
  EXPECT_FALSE(Physics::Raycast(racer.transform().position(), kForward, 0.4f, ~0));
}

}  // namespace
}  // namespace ll::test
