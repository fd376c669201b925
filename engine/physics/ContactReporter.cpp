#include "engine/physics/ContactReporter.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"

namespace ll {

namespace {

// A solid pair counts as touching from this separation (units) down. Resting contacts hover
// around zero, so a pair stays in contact while Bullet keeps any point for it; that hysteresis
// keeps a body resting on a floor from entering again and again.
constexpr float kTouchDistance = 0.005f;

template <class Call>
void SendToBehaviours(GameObject& receiver, Call&& call) {
  // Collected first: a callback may add or destroy components on this very object.
  std::vector<Ref<Behaviour>> behaviours;
  for (const auto& component : receiver.components()) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(*behaviour);
  }
  for (const Ref<Behaviour>& ref : behaviours) {
    Behaviour* behaviour = ref.get();
    if (behaviour && behaviour->isActiveAndEnabled()) call(*behaviour);
  }
}

}  // namespace

void ContactReporter::Collect(const btCollisionDispatcher& dispatcher) {
  contactsNow_.clear();
  overlapsNow_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* objectA = manifold->getBody0();
    const btCollisionObject* objectB = manifold->getBody1();
    const auto* bodyA = static_cast<const PhysicsBody*>(objectA->getUserPointer());
    const auto* bodyB = static_cast<const PhysicsBody*>(objectB->getUserPointer());
    // One object's own colliders (a body and the triggers it carries) never report each other.
    if (!bodyA || !bodyB || bodyA == bodyB) continue;
    for (int c = 0; c < manifold->getNumContacts(); ++c) {
      const btManifoldPoint& point = manifold->getContactPoint(c);
      const BodyShape* shapeA = ShapeOf(objectA, point.m_index0);
      const BodyShape* shapeB = ShapeOf(objectB, point.m_index1);
      if (!shapeA || !shapeB || shapeA == shapeB) continue;
      const float distance = point.getDistance();
      const bool trigger = shapeA->trigger || shapeB->trigger;
      if (trigger) {
        // Exact shapes: Bullet also keeps points for shapes that are merely close.
        if (!(bodyA->rigid || bodyB->rigid) || distance > 0.0f) continue;
      } else if (!(bodyA->moving() || bodyB->moving())) {
        continue;
      }
      const bool aIsLow = shapeA->order < shapeB->order;
      PairContact pair;
      pair.low = aIsLow ? shapeA->order : shapeB->order;
      pair.high = aIsLow ? shapeB->order : shapeA->order;
      pair.lowCollider = aIsLow ? shapeA->collider : shapeB->collider;
      pair.highCollider = aIsLow ? shapeB->collider : shapeA->collider;
      pair.touching = distance <= kTouchDistance;
      pair.distance = distance;
      pair.point = 0.5f * (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB()));
      const Vector3 towardA = FromBullet(point.m_normalWorldOnB);
      pair.normalTowardLow = aIsLow ? towardA : -towardA;
      const Vector3 aMinusB = bodyA->stepStartVelocity - bodyB->stepStartVelocity;
      pair.lowMinusHighVelocity = aIsLow ? aMinusB : -aMinusB;
      (trigger ? overlapsNow_ : contactsNow_).push_back(pair);
    }
  }
  MergeDuplicates(contactsNow_);
  MergeDuplicates(overlapsNow_);

  events_.clear();
  // Solid pairs: enter when they first touch; stay in contact while Bullet keeps any point.
  std::vector<PairContact>& keptContacts = contactsNow_;
  std::size_t kept = 0;
  for (PairContact& pair : keptContacts) {
    const bool before = std::binary_search(contactsBefore_.begin(), contactsBefore_.end(), pair);
    if (pair.touching && !before) events_.push_back({PairEvent::Kind::CollisionEnter, pair});
    if (pair.touching || before) keptContacts[kept++] = pair;
  }
  keptContacts.resize(kept);
  std::swap(contactsBefore_, contactsNow_);

  // Trigger pairs: a merge of the sorted lists before and now.
  std::size_t i = 0, j = 0;
  while (i < overlapsBefore_.size() || j < overlapsNow_.size()) {
    if (j == overlapsNow_.size() || (i < overlapsBefore_.size() && overlapsBefore_[i] < overlapsNow_[j])) {
      const PairContact& gone = overlapsBefore_[i++];
      if (gone.lowCollider && gone.highCollider) events_.push_back({PairEvent::Kind::TriggerExit, gone});
    } else if (i == overlapsBefore_.size() || overlapsNow_[j] < overlapsBefore_[i]) {
      events_.push_back({PairEvent::Kind::TriggerEnter, overlapsNow_[j++]});
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(overlapsBefore_, overlapsNow_);

  // Pair and kind together are unique, so a plain sort is already stable (and allocates nothing).
  std::sort(events_.begin(), events_.end(), [](const PairEvent& a, const PairEvent& b) {
    if (!a.pair.SamePair(b.pair)) return a.pair < b.pair;
    return a.kind < b.kind;
  });
}

void ContactReporter::MergeDuplicates(std::vector<PairContact>& pairs) {
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    if (!a.SamePair(b)) return a < b;
    return a.distance < b.distance;  // deepest first, so it is the one kept
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (kept > 0 && pairs[kept - 1].SamePair(pairs[i])) {
      pairs[kept - 1].touching = pairs[kept - 1].touching || pairs[i].touching;
      continue;
    }
    pairs[kept++] = pairs[i];
  }
  pairs.resize(kept);
}

void ContactReporter::Dispatch() {
  // Callbacks may disable, destroy or ignore anything, so each report re-checks its colliders.
  std::vector<PairEvent> events;
  events.swap(events_);
  for (const PairEvent& event : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* low = event.pair.lowCollider.get();
      Collider* high = event.pair.highCollider.get();
      if (!low || !high || !low->isActiveAndEnabled() || !high->isActiveAndEnabled()) break;
      Collider& self = side == 0 ? *low : *high;
      Collider& other = side == 0 ? *high : *low;
      const float sign = side == 0 ? 1.0f : -1.0f;
      switch (event.kind) {
        case PairEvent::Kind::TriggerEnter:
          SendToBehaviours(self.gameObject(), [&](Behaviour& b) { b.OnTriggerEnter(other); });
          break;
        case PairEvent::Kind::TriggerExit:
          SendToBehaviours(self.gameObject(), [&](Behaviour& b) { b.OnTriggerExit(other); });
          break;
        case PairEvent::Kind::CollisionEnter: {
          Collision collision;
          collision.collider = &other;
          collision.gameObject = &other.gameObject();
          collision.point = event.pair.point;
          collision.normal = sign * event.pair.normalTowardLow;
          collision.relativeVelocity = sign * event.pair.lowMinusHighVelocity;
          SendToBehaviours(self.gameObject(), [&](Behaviour& b) { b.OnCollisionEnter(collision); });
          break;
        }
      }
    }
  }
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the capacity for the next step
}

void ContactReporter::ForgetPairsOf(std::uint64_t colliderOrder) {
  auto involves = [&](const PairContact& p) { return p.low == colliderOrder || p.high == colliderOrder; };
  std::erase_if(contactsBefore_, involves);
  std::erase_if(overlapsBefore_, involves);
}

void ContactReporter::ForgetPair(std::uint64_t lowOrder, std::uint64_t highOrder) {
  auto pairOf = [&](const PairContact& p) { return p.low == lowOrder && p.high == highOrder; };
  std::erase_if(contactsBefore_, pairOf);
  std::erase_if(overlapsBefore_, pairOf);
}

}  // namespace ll
