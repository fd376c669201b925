#pragma once
#include "engine/physics/Collider.h"

namespace ll {

// An oriented box, scaled by the object's lossy scale.
class BoxCollider final : public Collider {
 public:
  Vector3 center{0.0f};  // units, local to the object
  Vector3 size{1.0f};    // units, edge lengths before the object's scale

  ColliderShape shape() const override;
};

}  // namespace ll
