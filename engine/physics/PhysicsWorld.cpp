#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BodyStepper.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/ContactReporter.h"
#include "engine/physics/LeanDynamicsWorld.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/SlicedBroadphase.h"

namespace ll {

namespace {

// Bullet's pools of contact manifolds and pair tests, each; a race has a few dozen pairs, and
// Bullet takes more from the heap when a pool runs dry. Its default of 4096 costs a megabyte
// cleared at every scene start.
constexpr int kPairPoolSize = 256;

std::unique_ptr<btCollisionConfiguration> MakeConfiguration() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPairPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPairPoolSize;
  return std::make_unique<btDefaultCollisionConfiguration>(info);
}

}  // namespace

// The broad phase, the dynamics world and the capsule–box contact are our own, built on Bullet's
// interfaces, in place of Bullet's stock ones, and they stay: the headless race (balance reports,
// proofs that every level can be won) steps 1.4–2x faster on them, and they pass the same tests.
// The rays' index of course pieces (SlicedBoxIndex, in RayCaster) is the same kind of stand-in.
PhysicsWorld::PhysicsWorld(Scene& /*owner*/)
    : configuration_(MakeConfiguration()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<SlicedBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<LeanDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                 configuration_.get())) {
  world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Static colliders only move when game code moves them, and then we refresh them ourselves;
  // refreshing the whole course every step would cost more than the racers' own work.
  world_->setForceUpdateAllAabbs(false);
  // Bounds of bodies are their pose at the step's start, not widened toward where the step will
  // take them: contacts are measured at that pose anyway, so wider bounds only found pairs a step
  // early for nothing. Rays take each body's bounds afresh after the step (RayCaster).
  world_->getDispatchInfo().m_useContinuous = false;
  // Game code moves bodies by direct steps (a racer runs 0.14 units a step into whatever is
  // ahead). Bullet's default push-out of 20 % of an overlap per step lets such a body settle half
  // a unit inside a wall; split impulses at 80 % keep it within a few centimetres and add no
  // bounce, as the big engines' depenetration does.
  btContactSolverInfo& solver = world_->getSolverInfo();
  solver.m_splitImpulse = 1;
  solver.m_splitImpulsePenetrationThreshold = -0.01f;
  solver.m_erp2 = 0.8f;
  capsuleBoxTest_ = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>(
      *configuration_->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
  dispatcher_->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBoxTest_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, capsuleBoxTest_.get());

  changes_ = std::make_unique<BodyChanges>();
  registry_ = std::make_unique<BodyRegistry>(*world_, *changes_);
  stepper_ = std::make_unique<BodyStepper>(*registry_, *world_, *changes_);
  contacts_ = std::make_unique<ContactReporter>();
  rays_ = std::make_unique<RayCaster>(*registry_, *stepper_, *changes_);
}

PhysicsWorld::~PhysicsWorld() {
  rays_.reset();
  contacts_.reset();
  stepper_.reset();
  registry_.reset();  // takes every body out of Bullet's world
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  capsuleBoxTest_.reset();
  configuration_.reset();
}

// Out of line, so that callers who keep the world (every racer) stay small enough to inline.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.GetOrAddSystem<PhysicsWorld>(); }

Vector3 PhysicsWorld::gravity() const { return FromBullet(world_->getGravity()); }

void PhysicsWorld::setGravity(Vector3 unitsPerSecondSquared) {
  if (!std::isfinite(unitsPerSecondSquared.x) || !std::isfinite(unitsPerSecondSquared.y) ||
      !std::isfinite(unitsPerSecondSquared.z)) {
    Log::Error("Gravity " + Describe(unitsPerSecondSquared) + " is not a number; kept " + Describe(gravity()));
    return;
  }
  // Bodies with gravity switched off carry Bullet's no-world-gravity flag, so this skips them.
  world_->setGravity(ToBullet(unitsPerSecondSquared));
}

void PhysicsWorld::FixedStep(float deltaTime) {
  stepper_->Step(deltaTime);
  contacts_->Collect(*dispatcher_);
  contacts_->Dispatch();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit) {
  return rays_->Raycast(origin, direction, maxDistance, layerMask, hit);
}

void PhysicsWorld::SyncTransforms() { registry_->SyncTransforms(); }

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (registry_->IgnoreCollision(a, b, ignore)) {
    contacts_->ForgetPair(std::min(a.creationOrder(), b.creationOrder()),
                          std::max(a.creationOrder(), b.creationOrder()));
  }
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  return registry_->IsIgnoringCollision(a, b);
}

void PhysicsWorld::AddCollider(Collider& collider) { registry_->AddCollider(collider); }

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (registry_->RemoveCollider(collider)) contacts_->ForgetPairsOf(collider.creationOrder());
}

void PhysicsWorld::AddRigidbody(Rigidbody& body) { registry_->AddRigidbody(body); }

void PhysicsWorld::RemoveRigidbody(Rigidbody& body) { registry_->RemoveRigidbody(body); }

}  // namespace ll
