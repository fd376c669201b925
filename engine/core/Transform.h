#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace ll {

class GameObject;

// Position, rotation and scale of a game object relative to its parent, with ordered children.
// World values are cached and recomputed on demand. `version()` grows whenever this transform or
// any ancestor changes, which is how physics notices direct position steps.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local values, relative to the parent (or the world for a root).
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void setLocalPosition(Vector3 p);
  void setLocalRotation(Quaternion r);
  void setLocalScale(Vector3 s);

  // World values.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void setPosition(Vector3 worldPosition);
  void setRotation(Quaternion worldRotation);

  // Moves by `delta` in world space (a direct position step).
  void Translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
  // Rotates by `degrees` about `axis` given in the object's own frame.
  void RotateLocal(Vector3 axis, float degrees);

  Vector3 right() const { return rotation() * kRight; }
  Vector3 up() const { return rotation() * kUp; }
  Vector3 forward() const { return rotation() * kForward; }

  // Point conversions between world space and this transform's local space.
  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;

  // Hierarchy. Children keep the order in which they were attached.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t index) const { return *children_[index]; }
  const std::vector<Transform*>& children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;
  // Depth-first search of the descendants by object name.
  Transform* Find(const std::string& name) const;

  // Sum of the change counts along the chain of ancestors: a step anywhere above raises it.
  std::uint64_t version() const {
    std::uint64_t sum = 0;
    for (const Transform* t = this; t; t = t->parent_) sum += t->localVersion_;
    return sum;
  }

 private:
  friend class GameObject;
  friend class Scene;
  void Invalidate();
  void InvalidateWorld();
  void RefreshWorld() const;
  void DetachFromParent();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_ = IdentityRotation();
  Vector3 localScale_{1.0f};

  mutable bool worldValid_ = false;
  mutable Vector3 worldPosition_{0.0f};
  mutable Quaternion worldRotation_ = IdentityRotation();
  mutable Vector3 worldScale_{1.0f};
  std::uint64_t localVersion_ = 1;  // changes of this transform's own values and parent
};

}  // namespace ll
