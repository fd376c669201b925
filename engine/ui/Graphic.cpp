/*
 * Combines an element's tint with the alpha of its canvas groups; an element whose product is zero
 * counts as not shown.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ll {

Color Graphic::effectiveColor() const {
  Color result = color;
  // Only alpha is clamped; red, green and blue pass through as set.
  result.a = std::clamp(color.a, 0.0f, 1.0f) * GroupState::Of(gameObject()).alpha;
  return result;
}

bool Graphic::isShown() const { return isActiveAndEnabled() && effectiveColor().a > 0.0f; }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace ll
