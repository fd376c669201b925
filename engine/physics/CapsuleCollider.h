#pragma once
#include "engine/physics/Collider.h"

namespace ll {

// A capsule (a cylinder with half-sphere caps) along one of the object's axes. The racers wear one.
class CapsuleCollider final : public Collider {
 public:
  Vector3 center{0.0f};  // units, local to the object
  float radius = 0.5f;   // units, before the object's scale
  float height = 2.0f;   // units, end to end including both caps, before the object's scale
  int direction = 1;     // axis of the capsule: 0 = X, 1 = Y, 2 = Z

  ColliderShape shape() const override;
};

}  // namespace ll
