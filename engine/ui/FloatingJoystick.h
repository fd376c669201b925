#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

// The on-screen stick that steers the runner. It floats: a drag that starts anywhere in its
// area puts the stick's centre under the finger, and the finger's offset from there, over
// `radius`, is the deflection. At rest, released, disabled or inactive it reads 0.
class FloatingJoystick final : public Component {
 public:
  static constexpr float kDefaultRadius = 80.0f;  // px at the reference resolution

  // Reference px of finger travel for full deflection; on a scaled canvas the finger travels
  // `screenRadius()` screen px.
  float radius = kDefaultRadius;

  // -1 (full left/down) .. 1 (full right/up).
  float Horizontal() const;
  float Vertical() const;
  // Both axes; its length never exceeds 1.
  Vector2 Direction() const;

  // Sets the deflection directly; anything longer than 1 is scaled back onto the unit circle.
  void SetDeflection(Vector2 deflection);
  // Back to rest.
  void Release();

  // Pointer routing: a finger came down at `pointerPosition` (screen px) and now moves.
  void BeginDrag(Vector2 pointerPosition);
  void Drag(Vector2 pointerPosition);
  bool isHeld() const { return held_; }
  Vector2 origin() const { return origin_; }  // screen px, where the current drag began

  // What the renderer draws while the stick is held: its background centred at `origin()` and
  // the knob here, screen px. Released, the knob sits on the origin.
  Vector2 knobPosition() const;
  // Screen px of finger travel for full deflection: `radius` times the canvas's scale.
  float screenRadius() const;

 protected:
  // A stick that is switched off lets go, so switching it back on does not steer by itself.
  void OnDisable() override { Release(); }

 private:
  bool reads() const { return isActiveAndEnabled(); }

  Vector2 deflection_{};
  Vector2 origin_{};
  bool held_ = false;
  bool reportedRadius_ = false;
};

}  // namespace ll
