/*
 * Keeps an image's fill amount within 0 to 1 and fits its corner radius to its rect.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace ll {

void Image::setFillAmount(float amount) {
  if (std::isnan(amount)) {
    Log::Error("Image \"" + gameObject().name() + "\" was given a fill amount that is not a number; it is unchanged");
    return;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

float Image::screenCornerRadius() const {
  const float radius = std::max(cornerRadius, 0.0f);
  const RectTransform* rect = rectTransform();
  if (!rect) return radius;
  const Rect own = rect->rect();
  const float halfShorter = std::max(std::min(own.width, own.height), 0.0f) * 0.5f;
  // The limit applies before scaling, in the rect's own units: a 100x20 image with radius 12 gets
  // 10, then times the scale.
  return std::min(radius, halfShorter) * rect->scaleToScreen();
}

}  // namespace ll
