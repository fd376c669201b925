#include "engine/ui/Button.h"

namespace ll {

bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick_.Invoke();
  return true;
}

}  // namespace ll
