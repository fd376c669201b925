#pragma once
#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class btBroadphaseInterface;
class btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace ll {

class BodyRegistry;
class BodyStepper;
class ContactReporter;
class RayCaster;
struct BodyChanges;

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
//
// The work is shared out: the registry builds and owns the bodies, the stepper pushes and
// pulls them around Bullet's step, the contact reporter sends the callbacks, the ray caster
// answers rays.
class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float deltaTime) override;

  // The scene's world, made on first use.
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

 private:
  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBoxTest_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::unique_ptr<BodyChanges> changes_;
  std::unique_ptr<BodyRegistry> registry_;
  std::unique_ptr<BodyStepper> stepper_;
  std::unique_ptr<ContactReporter> contacts_;
  std::unique_ptr<RayCaster> rays_;
};

}  // namespace ll
