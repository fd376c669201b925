#include "engine/physics/BodyStepper.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletMath.h"

namespace ll {

namespace {

// Static bodies whose colliders are re-read per step (the rest wait for their turn): a course's
// pieces are shaped once when the level is built, so a slow round costs nothing and saves work.
constexpr std::size_t kStaticChecksPerStep = 8;

}  // namespace

BodyStepper::BodyStepper(BodyRegistry& registry, btDiscreteDynamicsWorld& world, BodyChanges& changes)
    : registry_(registry), world_(world), changes_(changes) {}

void BodyStepper::ListBodies() {
  changes_.bodyPoses = true;
  movers_.clear();
  statics_.clear();
  const auto& bodies = registry_.bodies();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    PhysicsBody& body = *bodies[i];
    body.index = i;
    if (body.rigid) {
      movers_.push_back(&body);
    } else if (const GameObject* object = body.object.get()) {
      statics_.push_back({&object->transform(), body.syncedVersion, &body});
    }
  }
  changes_.bodyLists = false;
}

void BodyStepper::PushBody(PhysicsBody& body, float deltaTime, bool checkColliders) {
  if (body.dirty || (checkColliders && registry_.NeedsRebuild(body))) registry_.Rebuild(body);
  const GameObject* object = body.object.get();
  if (!object) return;
  const Transform& transform = object->transform();
  if (transform.version() != body.syncedVersion) {
    if (transform.lossyScale() != body.scale) {
      registry_.Rebuild(body);
    } else {
      registry_.PlaceAtTransform(body, false);
    }
  }
  Rigidbody* rigidbody = body.rigidbody.get();
  if (!body.rigid || !rigidbody) return;
  registry_.ApplyRigidSettings(body, *rigidbody);
  body.stepStartPosition = transform.position();
  body.stepStartRotation = transform.rotation();
  if (body.builtKinematic) {
    body.stepStartVelocity = Vector3(0.0f);
    rigidbody->DiscardPendingAcceleration();
    return;
  }
  rigidbody->ApplyPendingAcceleration(deltaTime);
  body.stepStartVelocity = rigidbody->velocity();
  body.rigid->setLinearVelocity(ToBullet(rigidbody->velocity()));
  body.rigid->setAngularVelocity(ToBullet(rigidbody->angularVelocity()));
}

void BodyStepper::PullBody(PhysicsBody& body) {
  Rigidbody* rigidbody = body.rigidbody.get();
  GameObject* object = body.object.get();
  if (!body.rigid || !rigidbody || !object) return;
  Transform& transform = object->transform();
  Vector3 pulledPosition{0.0f};
  if (body.moving()) {
    // Bullet's linear factor only weighs the solver's pushes; gravity and the velocity it had
    // still integrate, so frozen axes are put back where the step started.
    const btTransform& world = body.rigid->getWorldTransform();
    const btVector3 offset = ToBullet(body.rigidOffset);
    Vector3 position = FromBullet(world.getOrigin() - world.getBasis() * offset);
    for (int axis = 0; axis < 3; ++axis) {
      if (HasAny(rigidbody->constraints, Rigidbody::kPositionAxes[axis])) position[axis] = body.stepStartPosition[axis];
    }
    const bool rotationFrozen =
        (rigidbody->constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
    const Quaternion rotation = rotationFrozen ? body.stepStartRotation : FromBullet(world.getRotation());
    pulledPosition = position;
    const btMatrix3x3 basis(ToBullet(rotation));
    const btVector3 origin = ToBullet(position);
    const btTransform rigidPose(basis, origin + basis * offset);
    body.rigid->setWorldTransform(rigidPose);
    body.rigid->setInterpolationWorldTransform(rigidPose);
    transform.setPosition(position);
    if (!rotationFrozen) transform.setRotation(rotation);
    rigidbody->setVelocity(FromBullet(body.rigid->getLinearVelocity()));
    rigidbody->setAngularVelocity(FromBullet(body.rigid->getAngularVelocity()));
    for (auto& shape : body.shapes) {
      if (!shape->standalone) continue;
      shape->standalone->setWorldTransform(btTransform(basis, origin + basis * ToBullet(shape->offset)));
    }
    body.syncedVersion = transform.version();
  }
  // A body Bullet moved is where it was just put (read back, a child's would carry rounding).
  const Vector3 now = body.moving() && !object->transform().parent() ? pulledPosition : transform.position();
  rigidbody->RecordStepPosition(body.stepStartPosition, now);
}

// Static bodies that moved since they were last pushed, and those whose turn it is to have their
// colliders re-read, in the registry's order. A course's pieces seldom move, so this is mostly a
// look at each one's transform version.
void BodyStepper::ListStaticsToPush(std::size_t cursor, std::size_t window) {
  staticsToPush_.clear();
  for (StaticWatch& watch : statics_) {
    const std::uint64_t version = watch.transform->version();
    if (version == watch.version) continue;
    watch.version = version;
    staticsToPush_.push_back(watch.body);
  }
  const auto& bodies = registry_.bodies();
  for (std::size_t k = 0; k < window; ++k) {
    PhysicsBody* body = bodies[(cursor + k) % bodies.size()].get();
    if (!body->rigid) staticsToPush_.push_back(body);
  }
  std::sort(staticsToPush_.begin(), staticsToPush_.end(),
            [](const PhysicsBody* a, const PhysicsBody* b) { return a->index < b->index; });
  staticsToPush_.erase(std::unique(staticsToPush_.begin(), staticsToPush_.end()), staticsToPush_.end());
}

void BodyStepper::Step(float deltaTime) {
  registry_.RebuildDirtyBodies();
  if (changes_.bodyLists) ListBodies();
  // Moving bodies are pushed and checked for changed colliders every step; static ones only
  // when they moved, and the many pieces of a course take turns at the check, a slice per step,
  // which costs a fraction and still notices within moments. Bodies go in the registry's order,
  // movers and statics mixed, as rebuilt ones join Bullet's lists in that order.
  const auto& bodies = registry_.bodies();
  const std::size_t count = bodies.size();
  const std::size_t window = std::min(kStaticChecksPerStep, count);
  const std::size_t cursor = count ? shapeCheckCursor_ % count : 0;
  ListStaticsToPush(cursor, window);
  const auto inWindow = [&](const PhysicsBody& body) { return (body.index + count - cursor) % count < window; };
  auto mover = movers_.begin();
  auto still = staticsToPush_.begin();
  while (mover != movers_.end() || still != staticsToPush_.end()) {
    const bool moverNext =
        still == staticsToPush_.end() || (mover != movers_.end() && (*mover)->index < (*still)->index);
    PhysicsBody& body = moverNext ? **mover++ : **still++;
    LL_ASSERT(body.index < count && bodies[body.index].get() == &body, "a listed body's index is stale");
    LL_ASSERT(moverNext == static_cast<bool>(body.rigid), "a body is listed as the kind it is not");
    PushBody(body, deltaTime, moverNext || inWindow(body));
  }
  shapeCheckCursor_ = count ? (cursor + window) % count : 0;
  world_.stepSimulation(deltaTime, 0, deltaTime);
  changes_.bodyPoses = true;
  if (changes_.bodyLists) ListBodies();
  for (PhysicsBody* body : movers_) PullBody(*body);
}

}  // namespace ll
