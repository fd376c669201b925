#pragma once
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace ll {

// Queries and settings of the active scene's physics world.
class Physics {
 public:
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask = ~0);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask = ~0);
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static void SyncTransforms();
  // units/s², world space; (0, -9.81, 0) in a new world.
  static Vector3 gravity();
  static void setGravity(Vector3 gravity);

  static PhysicsWorld& activeWorld();
};

}  // namespace ll
