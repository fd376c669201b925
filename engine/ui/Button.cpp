/*
 * A press runs the listeners only while the button itself and every enabled canvas group at or
 * above it allow it.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace ll {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupState::Of(gameObject()).interactable;
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick_.Invoke();
  return true;
}

}  // namespace ll
