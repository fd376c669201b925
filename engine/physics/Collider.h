#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicMaterial.h"

namespace ll {

class Rigidbody;

// The geometry a collider asks for, in the object's own (unscaled) frame. The physics world
// builds its shape from this and rebuilds it whenever the description changes.
struct ColliderShape {
  enum class Kind { Box, Capsule };
  Kind kind = Kind::Box;
  Vector3 center{0.0f};  // units, local to the object
  Vector3 size{1.0f};    // units, box edge lengths
  float radius = 0.5f;   // units, capsule
  float height = 2.0f;   // units, capsule, caps included
  int direction = 1;     // capsule axis: 0 = X, 1 = Y, 2 = Z
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// Base of the shapes that take part in physics. Without a Rigidbody on its object a collider is
// static; with one they form a single body. Enabling adds it to the scene's physics world and
// disabling removes it, silently: a collider that goes away sends no leave.
class Collider : public Component {
 public:
  Collider();

  bool isTrigger = false;                          // reports overlaps instead of colliding
  std::shared_ptr<PhysicMaterial> sharedMaterial;  // null: the default material

  // The Rigidbody that moves this collider, or null for a static one.
  Rigidbody* attachedRigidbody() const;
  // Increases with every collider made; orders contact reports so they are the same every run.
  std::uint64_t creationOrder() const { return creationOrder_; }
  virtual ColliderShape shape() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t creationOrder_;
};

}  // namespace ll
