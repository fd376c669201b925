/*
 * Folds the canvas groups from an object up to its root into one state: alphas multiply, so 0.5
 * inside 0.5 gives 0.25, while one group that is off turns its flag off for the whole branch.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace ll {

// NaN counts as opaque, as clamp would pass it on.
float CanvasGroup::clampedAlpha() const { return std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f); }

void GroupState::Include(const GameObject& object) {
  for (const auto& component : object.components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
    if (!group || !group->enabled() || group->isDestroyRequested()) continue;
    alpha *= group->clampedAlpha();
    interactable = interactable && group->interactable;
    blocksRaycasts = blocksRaycasts && group->blocksRaycasts;
  }
}

GroupState GroupState::Of(const GameObject& object) {
  GroupState state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) state.Include(t->gameObject());
  return state;
}

}  // namespace ll
