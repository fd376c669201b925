/*
 * Converts the reference font size to screen px, unchanged without a rect.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace ll {

float Text::screenFontSize() const {
  const RectTransform* rect = rectTransform();
  return static_cast<float>(fontSize) * (rect ? rect->scaleToScreen() : 1.0f);
}

}  // namespace ll
