#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsBody.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace ll {

class Collider;
class GameObject;
class Rigidbody;

// The world's bodies: one per game object with colliders or a Rigidbody, in the order they were
// first registered, and the Bullet objects built from them. Registration only marks a body;
// its Bullet objects are made at the next step or query from whatever the object holds then.
// Also keeps the pairs of colliders told to ignore each other, which every rebuild applies.
class BodyRegistry {
 public:
  BodyRegistry(btDiscreteDynamicsWorld& world, BodyChanges& changes);
  ~BodyRegistry();
  BodyRegistry(const BodyRegistry&) = delete;
  BodyRegistry& operator=(const BodyRegistry&) = delete;

  void AddCollider(Collider& collider);
  // False when the collider's object holds no body, so it cannot be in any contact.
  bool RemoveCollider(Collider& collider);
  void AddRigidbody(Rigidbody& rigidbody);
  void RemoveRigidbody(Rigidbody& rigidbody);

  // Builds the bodies marked since the last call and drops those left empty. Every ray asks.
  void RebuildDirtyBodies() {
    if (layoutDirty_) RebuildMarkedBodies();
  }
  void Rebuild(PhysicsBody& body);
  // Whether a body's colliders or kinematic flag changed since it was built; picks up a changed
  // material on the way, which needs no rebuild.
  bool NeedsRebuild(PhysicsBody& body);
  // `refreshBounds` false: Bullet refreshes the bounds of awake bodies itself in the coming step.
  void PlaceAtTransform(PhysicsBody& body, bool refreshBounds = true);
  void ApplyRigidSettings(PhysicsBody& body, Rigidbody& rigidbody);
  // Every body brought to its colliders and transform now.
  void SyncTransforms();

  // True when the pair was not ignored before, so contacts in progress must be forgotten.
  bool IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

  const std::vector<std::unique_ptr<PhysicsBody>>& bodies() const { return bodies_; }

 private:
  PhysicsBody& BodyFor(GameObject& object);
  PhysicsBody* FindBody(const GameObject& object);
  void MarkDirty(PhysicsBody& body);
  void RebuildMarkedBodies();
  void Teardown(PhysicsBody& body);
  void BuildRigid(PhysicsBody& body, Rigidbody& rigidbody);
  void BuildStandalone(PhysicsBody& body, BodyShape& shape, bool attached);
  void ApplyIgnores(PhysicsBody& body, bool ignore);
  btCollisionObject* BulletObjectOf(const Collider& collider);

  btDiscreteDynamicsWorld& world_;
  BodyChanges& changes_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;              // first registration order
  std::unordered_map<std::uint64_t, PhysicsBody*> bodyByObject_;  // by game object id
  bool layoutDirty_ = false;

  struct IgnoredPair {
    std::uint64_t low, high;  // collider creation orders
    Ref<Collider> a, b;
  };
  std::vector<IgnoredPair> ignored_;
};

}  // namespace ll
