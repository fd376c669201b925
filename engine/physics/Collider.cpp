#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ll {

namespace {
// Per thread, like the colliders it orders: only colliders of one world are ever compared.
constinit thread_local std::uint64_t nextColliderOrder = 1;
}  // namespace

Collider::Collider() : creationOrder_(nextColliderOrder++) {}

Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* body = GetComponent<Rigidbody>();
  // A disabled Rigidbody counts as none, so the collider then reads as static.
  return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() { gameObject().scene().GetOrAddSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (auto* world = gameObject().scene().FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
}

}  // namespace ll
