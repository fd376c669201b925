/*
 * Finds the contact points of one capsule and box pair and writes them into a manifold kept from
 * step to step. Each shape is reduced to a core, a segment or a smaller box, plus a rounding
 * radius. Separated cores take the closed form; overlapping ones go to the general test, or to the
 * exact depth if either object is a trigger. Both routes feed the same manifold, which is
 * refreshed once at the end.
 */
#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/ShapeQueries.h"

namespace ll {
namespace {

shapes::Capsule CapsuleOf(const btCollisionObjectWrapper& wrap) {
  const auto& shape = static_cast<const btCapsuleShape&>(*wrap.getCollisionShape());
  btVector3 halfAxis(0, 0, 0);
  halfAxis[shape.getUpAxis()] = shape.getHalfHeight();
  const btTransform& pose = wrap.getWorldTransform();
  return {pose * halfAxis, pose * -halfAxis, shape.getRadius()};
}

// The margin lies inside the box's full size: a half extent of 0.5 with a margin of 0.04 gives a
// core of 0.46, and rounding brings the faces back to 0.5.
shapes::RoundedBox BoxOf(const btCollisionObjectWrapper& wrap) {
  const auto& shape = static_cast<const btBoxShape&>(*wrap.getCollisionShape());
  return {wrap.getWorldTransform(), shape.getHalfExtentsWithoutMargin(), shape.getMargin()};
}

bool IsTrigger(const btCollisionObjectWrapper& wrap) {
  return (wrap.getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         btCollisionAlgorithmCreateFunc& general)
    : btActivatingCollisionAlgorithm(info, body0, body1), generalFunc_(general), manifold_(info.m_manifold) {}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
  // Built in memory from the dispatcher, so it is destroyed by hand and the memory handed back; a
  // plain delete would not match. It goes before the manifold it shares.
  if (general_) {
    general_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(general_);
  }
  // A manifold passed in at construction belongs to the caller and is left alone.
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

void CapsuleBoxAlgorithm::RunGeneralTest(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
  if (!general_) {
    btCollisionAlgorithmConstructionInfo info(m_dispatcher, 1);
    info.m_manifold = manifold_;  // shared: the general test adds its point to this pair's manifold
    general_ = generalFunc_.CreateCollisionAlgorithm(info, body0, body1);
  }
  general_->processCollision(body0, body1, dispatchInfo, result);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
  // Made once and kept, so points persist between steps and the solver can start from their
  // earlier impulses.
  if (!manifold_) {
    manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    ownManifold_ = true;
  }
  // Must come before either route, since both add their points through the result.
  result->setPersistentManifold(manifold_);
  const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
  const btCollisionObjectWrapper& capsuleWrap = capsuleFirst ? *body0 : *body1;
  const btCollisionObjectWrapper& boxWrap = capsuleFirst ? *body1 : *body0;
  const shapes::Capsule capsule = CapsuleOf(capsuleWrap);
  const shapes::RoundedBox box = BoxOf(boxWrap);

  // A box thinner than twice its margin has no core; Bullet's general test copes with that.
  const bool hasCore = box.core.x() >= 0 && box.core.y() >= 0 && box.core.z() >= 0;
  shapes::CapsuleBoxContact contact;
  if (hasCore) contact = shapes::ClosestCapsuleBox(capsule, box);
  if (!contact.separatedCores) {
    // A box without a core takes the general test even as a trigger, so PenetratingCapsuleBox is
    // only reached with a valid core.
    if (!hasCore || !(IsTrigger(capsuleWrap) || IsTrigger(boxWrap))) {
      RunGeneralTest(body0, body1, dispatchInfo, result);
      // The general test does not own the manifold lent to it and leaves the refresh to the owner.
      if (ownManifold_) result->refreshContactPoints();
      return;
    }
    contact = shapes::PenetratingCapsuleBox(capsule, box);
  }
  // Slightly separated pairs still get points, so a resting contact does not flicker as the gap
  // hovers around zero.
  if (contact.distance < manifold_->getContactBreakingThreshold()) {
    // Bullet's normal points from the second object toward the first, the point lies on the second.
    for (int i = 0; i < contact.count; ++i) {
      const shapes::ContactPoint& point = contact.points[i];
      if (capsuleFirst) {
        result->addContactPoint(contact.normal, point.onBox, contact.distance);
      } else {
        // The normal runs from box to capsule, so it is flipped when the capsule is the second
        // object.
        result->addContactPoint(-contact.normal, point.onCapsule, contact.distance);
      }
    }
  }
  // Runs even when no point was added, so that old points which have drifted apart are dropped.
  if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (memory) CapsuleBoxAlgorithm(info, body0, body1, general);
}

}  // namespace ll
