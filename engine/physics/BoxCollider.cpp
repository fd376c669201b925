/*
 * Describes the box unscaled; the capsule fields keep their defaults.
 */
#include "engine/physics/BoxCollider.h"

namespace ll {

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

}  // namespace ll
