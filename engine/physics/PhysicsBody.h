#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

// The physics world's own records, shared by its parts (registry, stepper, contacts, rays).
// Internal to the physics module: game code never includes this header.

namespace ll {

// A vector as the physics module's log lines write it: "(x, y, z)".
inline std::string Describe(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

struct PhysicsBody;

// One collider of a body, and the Bullet shape built from it.
struct BodyShape {
  PhysicsBody* body = nullptr;
  Ref<Collider> collider;
  std::uint64_t order = 0;  // the collider's creation order
  ColliderShape shape;      // what the Bullet shape was built from
  bool trigger = false;
  std::shared_ptr<PhysicMaterial> material;
  std::unique_ptr<btCollisionShape> bulletShape;
  std::unique_ptr<btCollisionObject> standalone;  // static colliders and triggers
  Vector3 offset{0.0f};                           // units, scaled center in the object's frame
};

// What the world holds for one game object with colliders or a Rigidbody: one Bullet rigid body
// for a Rigidbody's solid colliders, a standalone Bullet object for each other collider.
struct PhysicsBody {
  Ref<GameObject> object;
  std::uint64_t key = 0;
  std::size_t index = 0;  // in the registry's bodies, when the stepper last listed them
  Ref<Rigidbody> rigidbody;
  std::vector<Ref<Collider>> colliders;  // registered, in order of enabling
  bool dirty = true;

  std::vector<std::unique_ptr<BodyShape>> shapes;
  std::vector<BodyShape*> children;  // compound child index → shape
  std::unique_ptr<btCollisionShape> rigidShape;
  std::unique_ptr<btRigidBody> rigid;
  Vector3 rigidOffset{0.0f};  // units, where the rigid body sits in the object's frame
  bool builtKinematic = false;
  bool settingsApplied = false;
  float appliedMass = 0.0f;
  bool appliedGravity = true;
  RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;

  Vector3 scale{1.0f};
  std::uint64_t syncedVersion = 0;
  Vector3 stepStartPosition{0.0f};
  Quaternion stepStartRotation = IdentityRotation();
  Vector3 stepStartVelocity{0.0f};  // units/s

  bool moving() const { return rigid && !builtKinematic; }
};

// What changed among the bodies since the stepper and the ray caster last looked. The registry
// and the stepper raise the flags; whoever rebuilds from one lowers it.
struct BodyChanges {
  bool bodyLists = false;    // a Bullet rigid body came or went: the stepper lists the bodies again
  bool staticSolids = true;  // a static collider came, went or moved: rays file them again
  bool bodyPoses = true;     // a body moved or the lists changed: rays take the bodies' bounds again
};

// The collider behind a Bullet object (and, for a compound, its child); null for foreign objects.
inline BodyShape* ShapeOf(const btCollisionObject* object, int childIndex) {
  auto* body = static_cast<PhysicsBody*>(object->getUserPointer());
  if (!body) return nullptr;
  const int shapeIndex = object->getUserIndex();
  if (shapeIndex >= 0) {
    return shapeIndex < static_cast<int>(body->shapes.size()) ? body->shapes[shapeIndex].get() : nullptr;
  }
  if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) return body->children[childIndex];
  return body->children.size() == 1 ? body->children.front() : nullptr;
}

}  // namespace ll
