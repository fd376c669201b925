/*
 * Chooses the part of the window the interface uses, centring a narrower strip in a wide window,
 * and computes the canvas scale for it.
 */
#include "engine/ui/PlayArea.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace ll {

float CanvasScaleIn(const Rect& area, Vector2 referenceResolution, float matchWidthOrHeight) {
  const float widthLog = std::log2(area.width / referenceResolution.x);
  const float heightLog = std::log2(area.height / referenceResolution.y);
  // Blending logarithms makes opposite ratios cancel: 2 and 0.5 give 1 and -1, which at match 0.5
  // is 0, a scale of 1.
  return std::exp2(widthLog + (heightLog - widthLog) * matchWidthOrHeight);
}

PlayArea PlayArea::ForWindow(int width, int height) {
  // At least one pixel per side keeps the logarithms finite for an empty window.
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  Rect rect{0.0f, 0.0f, w, h};
  // Compared as a product, so a window of exactly the phone's shape keeps every pixel.
  if (w > h * PlayAreaStyle::kWidestAspect) {
    rect.width = h * PlayAreaStyle::kWidestAspect;
    rect.x = (w - rect.width) * 0.5f;
  }
  return {rect, CanvasScaleIn(rect, Canvas::kDefaultReferenceResolution, 0.0f)};
}

PlayArea PlayArea::Current() { return ForWindow(Screen::width(), Screen::height()); }

}  // namespace ll
