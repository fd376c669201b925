/*
 * Keeps each transform's local pose as the source of truth and derives the world pose from it on
 * demand. Setters change local values and mark the cached world pose of the transform and its
 * descendants invalid; world getters call RefreshWorld, which recomputes from the nearest valid
 * ancestor down. World setters convert into the parent's space and then use the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"

namespace ll {

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::setLocalRotation(Quaternion r) {
  // Normalizing on each write stops rounding errors from building up over repeated RotateLocal
  // calls.
  localRotation_ = glm::normalize(r);
  Invalidate();
}

void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  Invalidate();
}

Vector3 Transform::position() const {
  RefreshWorld();
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  RefreshWorld();
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  RefreshWorld();
  return worldScale_;
}

void Transform::setPosition(Vector3 worldPosition) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::setRotation(Quaternion worldRotation) {
  // World rotation is parent times local, so the parent's inverse goes on the left. With a parent
  // turned 90 degrees about y and a target of 120 about y, the local rotation is 30.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

void Transform::RotateLocal(Vector3 axis, float degrees) {
  setLocalRotation(localRotation_ * AngleAxis(degrees, axis));
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  RefreshWorld();
  return worldPosition_ + worldRotation_ * (worldScale_ * localPoint);
}

// Undoes TransformPoint in reverse order: translation, rotation, scale. With the origin at x = 10,
// no rotation and scale 2, world x = 16 gives (16 - 10) / 2 = 3. An axis with zero scale gives 0
// instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  RefreshWorld();
  Vector3 unrotated = glm::inverse(worldRotation_) * (worldPoint - worldPosition_);
  auto safeDivide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return {safeDivide(unrotated.x, worldScale_.x), safeDivide(unrotated.y, worldScale_.y),
          safeDivide(unrotated.z, worldScale_.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Refuse cycles: a transform cannot become a child of its own descendant.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;
  // The world pose and activity must be read before the detach, while the old parent still
  // determines them.
  Vector3 keptPosition = position();
  Quaternion keptRotation = rotation();
  Vector3 keptScale = lossyScale();
  bool wasActive = owner_.activeInHierarchy();
  // The ancestors' counts leave the sum with the old parent; start above every value it had, so
  // this transform and its descendants never repeat a version.
  localVersion_ = version() + 1;
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  owner_.RefreshActiveInHierarchy();
  Invalidate();  // the world pose above changed: this and every descendant recompute
  if (worldPositionStays) {
    setPosition(keptPosition);
    setRotation(keptRotation);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // Under a parent with zero scale the kept value is used as it is, so this transform's own
    // scale does not collapse to 0. Otherwise a kept scale of 6 under a parent scale of 2 becomes
    // 3.
    auto safeDivide = [](float v, float s) { return s == 0.0f ? v : v / s; };
    setLocalScale({safeDivide(keptScale.x, parentScale.x), safeDivide(keptScale.y, parentScale.y),
                   safeDivide(keptScale.z, parentScale.z)});
  }
  // Comes last, so the owner reacts once the new parent and pose are settled.
  owner_.OnHierarchyActivityMaybeChanged(wasActive);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(const std::string& name) const {
  // Depth first: a child's whole subtree is searched before its next sibling, and this transform
  // itself is not tested.
  for (Transform* child : children_) {
    if (child->owner_.name() == name) return child;
    if (Transform* found = child->Find(name)) return found;
  }
  return nullptr;
}

void Transform::Invalidate() {
  // The version counts every local change, even when the cached pose is already invalid and the
  // walk below stops at once.
  ++localVersion_;
  InvalidateWorld();
}

// An invalid transform's descendants are invalid already (refreshing a child refreshes its
// parent first), so the walk stops there: moving a racer every step costs nothing per limb.
void Transform::InvalidateWorld() {
  if (!worldValid_) return;
  worldValid_ = false;
  for (Transform* child : children_) child->InvalidateWorld();
}

void Transform::RefreshWorld() const {
  if (worldValid_) return;
  if (parent_) {
    parent_->RefreshWorld();
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldValid_ = true;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Removes the pointer without disturbing the order of the siblings. The cached world pose is
  // left alone, so a caller that keeps the transform must invalidate it, as SetParent does.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

}  // namespace ll
