/*
 * Turns a canvas's settings and the current play area into a scale and a size in reference pixels.
 * Neither result is stored: each call works from the play area of that moment. Rects do cache
 * their layout, so the setters and the enable hooks mark it dirty. Enabling also registers the
 * canvas with the event system, and disabling removes it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace ll {

void Canvas::setReferenceResolution(Vector2 resolution) {
  const bool usable =
      std::isfinite(resolution.x) && std::isfinite(resolution.y) && resolution.x > 0.0f && resolution.y > 0.0f;
  if (!usable) {
    Log::Error("Canvas \"" + gameObject().name() + "\" was given a reference resolution that is not a size; it keeps " +
               std::to_string(static_cast<int>(referenceResolution_.x)) + "x" +
               std::to_string(static_cast<int>(referenceResolution_.y)));
    return;
  }
  referenceResolution_ = resolution;
  RectTransform::MarkLayoutDirty();
}

void Canvas::setMatchWidthOrHeight(float match) {
  // Tested before the clamp because NaN fails every comparison and would pass through std::clamp
  // unchanged. Infinities need no refusal: they clamp to 0 or 1.
  if (std::isnan(match)) {
    Log::Error("Canvas \"" + gameObject().name() +
               "\" was given a width/height match that is not a number; it is unchanged");
    return;
  }
  match_ = std::clamp(match, 0.0f, 1.0f);
  RectTransform::MarkLayoutDirty();
}

void Canvas::setScaleMode(CanvasScaleMode mode) {
  scaleMode_ = mode;
  RectTransform::MarkLayoutDirty();
}

float Canvas::scaleFactor() const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return 1.0f;
  return CanvasScaleIn(screenArea(), referenceResolution_, match_);
}

Vector2 Canvas::size() const { return screenArea().size() / scaleFactor(); }

Rect Canvas::screenArea() const { return PlayArea::Current().rect; }

// Elements below an object whose canvas comes or goes are laid out anew.
void Canvas::OnEnable() {
  RectTransform::MarkLayoutDirty();
  Engine::Current().GetOrAddSystem<UIEventSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  RectTransform::MarkLayoutDirty();
  // Looks the engine and the event system up without creating either, unlike OnEnable, so a canvas
  // can be disabled when they are absent.
  if (Engine* engine = Engine::CurrentOrNull()) {
    if (auto* events = engine->FindSystem<UIEventSystem>()) events->RemoveCanvas(*this);
  }
}

}  // namespace ll
