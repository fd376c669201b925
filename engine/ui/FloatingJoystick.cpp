/*
 * Turns a finger's drag into a steering vector no longer than 1. BeginDrag fixes the origin, Drag
 * divides the offset from it by the travel in screen pixels, and SetDeflection limits the result.
 * The getters pass the stored deflection on only while the component is active and enabled.
 */
#include "engine/ui/FloatingJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace ll {

float FloatingJoystick::Horizontal() const { return reads() ? deflection_.x : 0.0f; }

float FloatingJoystick::Vertical() const { return reads() ? deflection_.y : 0.0f; }

Vector2 FloatingJoystick::Direction() const { return reads() ? deflection_ : Vector2{}; }

void FloatingJoystick::SetDeflection(Vector2 deflection) {
  if (!std::isfinite(deflection.x) || !std::isfinite(deflection.y)) {
    Log::Error("Joystick \"" + gameObject().name() +
               "\" was given a deflection that is not a finite number; it returns to rest");
    deflection_ = {};
    return;
  }
  // In double so that a wild drag far off screen still lands on the rim rather than overflowing.
  const double length = std::hypot(static_cast<double>(deflection.x), static_cast<double>(deflection.y));
  if (length <= 1.0) {
    deflection_ = deflection;
    return;
  }
  deflection_ = Vector2(static_cast<float>(deflection.x / length), static_cast<float>(deflection.y / length));
}

void FloatingJoystick::Release() {
  deflection_ = {};
  held_ = false;
}

void FloatingJoystick::BeginDrag(Vector2 pointerPosition) {
  origin_ = pointerPosition;
  deflection_ = {};
  held_ = true;
}

// Moves count only between BeginDrag and Release, so a finger still down when the stick is
// disabled cannot steer it afterwards.
void FloatingJoystick::Drag(Vector2 pointerPosition) {
  if (!held_) return;
  const float travel = screenRadius();
  // Written as a negation so that a NaN radius is caught along with zero and negative ones.
  if (!(travel > 0.0f)) {
    if (!reportedRadius_) Log::Error("Joystick \"" + gameObject().name() + "\" has no travel radius; it stays at rest");
    reportedRadius_ = true;
    deflection_ = {};
    return;
  }
  // With radius 80 at canvas scale 0.5 the travel is 40 px, so an offset of (30, 40) gives (0.75,
  // 1), which SetDeflection shortens to (0.6, 0.8).
  SetDeflection((pointerPosition - origin_) / travel);
}

float FloatingJoystick::screenRadius() const {
  // The canvas's scale, not the zone's own: a zone that an animation shrinks still steers the same.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return radius * canvas->scaleFactor();
  }
  return radius;
}

Vector2 FloatingJoystick::knobPosition() const { return origin_ + Direction() * screenRadius(); }

}  // namespace ll
