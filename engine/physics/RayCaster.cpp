#include "engine/physics/RayCaster.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BodyStepper.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SlicedBoxIndex.h"

namespace ll {

namespace {

// Rays longer than this are cut short (units); an endless ray would break Bullet's maths.
constexpr float kLongestRay = 1.0e5f;

// Bullet's closest hit on one object; remembers which compound child was hit.
class ChildRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int childIndex = -1;
};

}  // namespace

// The closest hit so far of one ray, and what a candidate must pass to be looked at.
struct RayCaster::RayProbe {
  btVector3 from, to;
  unsigned mask = 0;          // layers
  btScalar fraction = 1;      // of the closest hit so far; a hit must come strictly before
  btVector3 normal{0, 0, 0};  // world space
  const btCollisionObject* object = nullptr;
  int childIndex = -1;  // compound child hit, -1 for a single shape
};

// Course pieces go in our sliced index rather than through Bullet's ray test over its broad phase:
// the racers' dozens of short rays a step are a good share of the headless race's time.
RayCaster::RayCaster(BodyRegistry& registry, BodyStepper& stepper, BodyChanges& changes)
    : registry_(registry), stepper_(stepper), changes_(changes), rayTargets_(std::make_unique<SlicedBoxIndex>()) {}

RayCaster::~RayCaster() = default;

void RayCaster::ListRayBodies(const std::vector<PhysicsBody*>& movers) {
  changes_.bodyPoses = false;
  rayBodiesLayerChanges_ = GameObject::layerChanges();
  rayBodiesLayers_ = 0;
  rayBodies_.clear();
  for (const PhysicsBody* body : movers) {
    const btRigidBody* rigid = body->rigid.get();
    const GameObject* owner = body->object.get();
    if (!rigid || !owner || body->children.empty()) continue;
    RayBody& listed = rayBodies_.emplace_back();
    listed.object = rigid;
    listed.layerBit = 1u << owner->layer();
    rayBodiesLayers_ |= listed.layerBit;
    rigid->getCollisionShape()->getAabb(rigid->getWorldTransform(), listed.low, listed.high);
  }
}

void RayCaster::RebuildRayTargets() {
  changes_.staticSolids = false;
  rayTargets_->Clear();
  for (auto& body : registry_.bodies()) {
    if (body->rigid) continue;
    for (auto& shape : body->shapes) {
      const btCollisionObject* object = shape->standalone.get();
      if (!object || shape->trigger || !object->getBroadphaseHandle()) continue;
      const btBroadphaseProxy& proxy = *object->getBroadphaseHandle();
      rayTargets_->Add(object, proxy.m_aabbMin, proxy.m_aabbMax);
    }
  }
  rayTargets_->Build();
}

// Boxes, nearly all of a course, take the exact slab test; other shapes Bullet's own ray test.
// Callers have already found the ray crossing the object's bounds.
void RayCaster::TestRay(const btCollisionObject& object, RayProbe& probe) {
  if (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return;
  const auto* body = static_cast<const PhysicsBody*>(object.getUserPointer());
  const GameObject* owner = body ? body->object.get() : nullptr;
  if (!owner || ((1u << owner->layer()) & probe.mask) == 0) return;
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    shapes::BoxEntry entry;
    const auto& box = static_cast<const btBoxShape&>(*shape);
    if (!shapes::RayEntersBox(probe.from, probe.to, object.getWorldTransform(), box.getHalfExtentsWithMargin(),
                              &entry) ||
        !(entry.fraction < probe.fraction)) {
      return;
    }
    probe.fraction = entry.fraction;
    probe.normal = entry.normal;
    probe.object = &object;
    probe.childIndex = -1;
    return;
  }
  ChildRayCallback callback(probe.from, probe.to);
  callback.m_closestHitFraction = probe.fraction;
  const btTransform fromPose(btQuaternion::getIdentity(), probe.from);
  const btTransform toPose(btQuaternion::getIdentity(), probe.to);
  btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object), shape,
                                  object.getWorldTransform(), callback);
  if (!callback.hasHit()) return;
  probe.fraction = callback.m_closestHitFraction;
  probe.normal = callback.m_hitNormalWorld.normalized();
  probe.object = &object;
  probe.childIndex = callback.childIndex;
}

void RayCaster::TestRayBodies(RayProbe& probe) {
  btVector3 rayLow = probe.from, rayHigh = probe.from;
  rayLow.setMin(probe.to);
  rayHigh.setMax(probe.to);
  for (const RayBody& body : rayBodies_) {
    if ((body.layerBit & probe.mask) != 0 && shapes::BoxesOverlap(rayLow, rayHigh, body.low, body.high) &&
        shapes::SegmentCrossesAabb(probe.from, probe.to, body.low, body.high)) {
      TestRay(*body.object, probe);
    }
  }
}

bool RayCaster::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit) {
  registry_.RebuildDirtyBodies();
  const float length = glm::length(direction);
  if (!(length > 1.0e-6f) || !std::isfinite(length) || !(maxDistance > 0.0f) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(origin.z)) {
    return false;
  }
  if (changes_.staticSolids) RebuildRayTargets();
  const float reach = std::min(maxDistance, kLongestRay);
  RayProbe probe;
  probe.from = ToBullet(origin);
  probe.to = ToBullet(origin + direction / length * reach);
  probe.mask = static_cast<unsigned>(layerMask);
  rayTargets_->ForEachAlong(probe.from, probe.to, [&](const void* object) {
    TestRay(*static_cast<const btCollisionObject*>(object), probe);
  });
  // Bodies are few: each is tested against the ray's box, with its bounds where it is now. Most
  // rays start inside their own racer's body and leave its layer out, so the layer comes first.
  // A change of the lists (listed afresh on the way) moves bodies too.
  if (changes_.bodyLists || changes_.bodyPoses || rayBodiesLayerChanges_ != GameObject::layerChanges()) {
    ListRayBodies(stepper_.movers());
  }
  if ((rayBodiesLayers_ & probe.mask) != 0) TestRayBodies(probe);
  if (!probe.object) return false;
  if (hit) {
    const BodyShape* shape = ShapeOf(probe.object, probe.childIndex);
    hit->point = FromBullet(probe.from.lerp(probe.to, probe.fraction));
    hit->normal = FromBullet(probe.normal);
    hit->distance = probe.fraction * reach;
    hit->collider = shape ? shape->collider.get() : nullptr;
  }
  return true;
}

}  // namespace ll
