#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class btBroadphaseInterface;
class btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btVector3;

namespace ll {

class SlicedBoxIndex;

// What a ray found.
struct RaycastHit {
  Vector3 point{0.0f};           // world space
  Vector3 normal{0.0f};          // unit, world space, of the surface hit
  float distance = 0.0f;         // units from the ray's origin
  Collider* collider = nullptr;  // the collider hit; keep a Ref<Collider> to hold on to it
};

// The scene's Bullet world. One fixed step: pending pushes → transforms that game code moved are
// pushed into their bodies (a teleport that keeps the velocity) → one Bullet step of exactly dt
// → bodies pulled back into their transforms → trigger leave/enter and collision enter, sorted
// by the colliders' creation order, one report per collider pair per step.
//
// Bullet objects are made lazily (at the next step or query) from whatever colliders and
// Rigidbody the object holds then, so the order they were added in does not matter. A changed
// shape, trigger flag or material of a collider on a moving body counts from the next step; static
// colliders are re-read a slice per step (a 300-piece course within a second), or at once by
// `SyncTransforms`. Moved transforms always count at the next step.
class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float deltaTime) override;

  // The scene's world, made on first use; quicker than the scene's own look-up when asked often.
  static PhysicsWorld& Of(Scene& scene);

  Vector3 gravity() const;
  void setGravity(Vector3 unitsPerSecondSquared);

  // The closest non-trigger collider on a layer in `layerMask` along the ray, up to
  // `maxDistance`. A collider that contains the origin is not hit. Queries see the poses of
  // the last step plus colliders added since; `SyncTransforms` brings in moves made since.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit);
  void SyncTransforms();
  // Stops (or allows again) every contact between two colliders, for good. A contact in progress
  // is dropped at once, so nothing stale keeps pushing.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

  // Registration, called by the components as they are enabled and disabled.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddRigidbody(Rigidbody& body);
  void RemoveRigidbody(Rigidbody& body);

  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

  // The world's own records, named here so its helpers can reach them.
  struct Body;
  struct Part;
  struct PairContact;
  struct PairEvent;

 private:
  Body& BodyFor(GameObject& object);
  Body* FindBody(const GameObject& object);
  void MarkDirty(Body& body);
  void RebuildDirtyBodies();
  void Rebuild(Body& body);
  void Teardown(Body& body);
  void BuildRigid(Body& body, Rigidbody& rigidbody);
  void BuildStandalone(Body& body, Part& part, bool attached);
  void ApplyRigidSettings(Body& body, Rigidbody& rigidbody);
  void ApplyIgnores(Body& body, bool ignore);
  btCollisionObject* BulletObjectOf(const Collider& collider);
  // `refreshBounds` false: Bullet refreshes the bounds of awake bodies itself in the coming step.
  void PlaceAtTransform(Body& body, bool refreshBounds = true);
  bool NeedsRebuild(Body& body);
  void PushBody(Body& body, float deltaTime, bool checkColliders);
  void PullBody(Body& body);
  void CollectContacts();
  void DispatchEvents();
  void ForgetPairsOf(std::uint64_t colliderOrder);
  void ListBodies();
  void ListStaticsToPush(std::size_t cursor, std::size_t window);
  void RebuildRayTargets();
  void ListRayBodies();
  struct RayProbe;
  void TestRay(const btCollisionObject& object, RayProbe& probe);
  void TestRayBodies(RayProbe& probe);  // every listed body the ray crosses

  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBoxTest_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<Body>> bodies_;              // first registration order
  std::unordered_map<std::uint64_t, Body*> bodyByObject_;  // by game object id
  bool layoutDirty_ = false;
  std::vector<Body*> movers_;  // bodies with a Bullet rigid body, pushed and pulled every step
  struct StaticWatch;
  std::vector<StaticWatch> statics_;  // the other bodies, whose transforms are checked for moves
  std::vector<Body*> staticsToPush_;  // those moved or due a check this step, in `bodies_` order
  bool bodyListsDirty_ = false;
  std::size_t shapeCheckCursor_ = 0;  // first static body whose colliders are re-read next step

  struct IgnoredPair {
    std::uint64_t low, high;  // collider creation orders
    Ref<Collider> a, b;
  };
  std::vector<IgnoredPair> ignored_;

  // Pair state between steps, kept sorted by (low, high) creation order. Reused every step.
  std::vector<PairContact> contactsNow_, contactsBefore_;
  std::vector<PairContact> overlapsNow_, overlapsBefore_;
  std::vector<PairEvent> events_;
  std::unique_ptr<SlicedBoxIndex> rayTargets_;  // static solids, for rays
  bool rayTargetsDirty_ = true;
  struct RayBody;
  std::vector<RayBody> rayBodies_;  // bodies with solid colliders, for rays
  bool rayBodiesStale_ = true;
  std::uint64_t rayBodiesLayerChanges_ = 0;  // GameObject::layerChanges() when listed
  unsigned rayBodiesLayers_ = 0;             // every listed body's layer bit
};

}  // namespace ll
