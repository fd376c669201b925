/*
 * Turns pushes into velocity at once or acceleration kept for the next step, and registers the
 * body with the scene's world.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace ll {

float Rigidbody::safeMass() const { return std::isfinite(mass) && mass > 0.0f ? mass : 1.0f; }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / safeMass(); break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    // setVelocity drops frozen axes; 6 N·s on 2 kg adds 3 units/s on free ones.
    case ForceMode::Impulse: setVelocity(velocity_ + force / safeMass()); break;
    case ForceMode::VelocityChange: setVelocity(velocity_ + force); break;
  }
}

Vector3 Rigidbody::InterpolatedPosition(float alpha) const {
  // Both stored positions start at zero, so blending them would give the origin.
  if (!hasStepped_) return transform().position();
  return glm::mix(previousStepPosition_, lastStepPosition_, glm::clamp(alpha, 0.0f, 1.0f));
}

void Rigidbody::OnEnable() { gameObject().scene().GetOrAddSystem<PhysicsWorld>().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
  // Without a world there is nothing to leave.
  if (auto* world = gameObject().scene().FindSystem<PhysicsWorld>()) world->RemoveRigidbody(*this);
}

}  // namespace ll
