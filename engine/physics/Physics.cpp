#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"

namespace ll {

// The scene's own look-up, inlined here: rays through this facade ask for the world every time.
PhysicsWorld& Physics::activeWorld() { return SceneManager::GetActiveScene().GetOrAddSystem<PhysicsWorld>(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  return activeWorld().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  // `hit` is written only when something is struck; after a miss it keeps its earlier values.
  return activeWorld().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { activeWorld().IgnoreCollision(a, b, ignore); }

void Physics::SyncTransforms() { activeWorld().SyncTransforms(); }

Vector3 Physics::gravity() { return activeWorld().gravity(); }

void Physics::setGravity(Vector3 gravity) { activeWorld().setGravity(gravity); }

}  // namespace ll
