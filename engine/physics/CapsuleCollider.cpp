/*
 * Describes the capsule unscaled, its height including both caps; the box size keeps its default.
 */
#include "engine/physics/CapsuleCollider.h"

namespace ll {

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace ll
