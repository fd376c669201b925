#pragma once
#include "engine/core/Component.h"

namespace ll {

// Fades, locks or lets pointers through a whole branch of the interface at once: a window that
// fades out takes its children with it. Groups nest by multiplying their alphas; a group that is
// disabled or whose object is inactive has no effect.
class CanvasGroup final : public Component {
 public:
  // 0..1, multiplies the alpha of every element at and below this object; values outside are
  // clamped where they are read.
  float alpha = 1.0f;
  // Off: the buttons below ignore presses.
  bool interactable = true;
  // Off: pointers go through this branch as if it were not there.
  bool blocksRaycasts = true;

  float clampedAlpha() const;
};

// What the groups at and above an object add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Folds in the groups on `object` itself (not its ancestors).
  void Include(const GameObject& object);
  // The groups at and above `object`.
  static GroupState Of(const GameObject& object);
};

}  // namespace ll
