#pragma once
#include "engine/core/MathTypes.h"
#include "engine/input/KeyCode.h"

namespace ll {

// One thing that happened on a device between two frames, in the order it happened. Backends
// report events rather than states so that a press and release between two frames is not lost.
struct InputEvent {
  enum class Type {
    KeyDown,
    KeyUp,
    PointerDown,  // a finger touched: `id` is its finger id
    PointerMove,
    PointerUp,
    PointerCancel,  // the system took the touch away (a call, a gesture)
    MouseMove,
    MouseButtonDown,  // `id` is the button: 0 left, 1 right, 2 middle
    MouseButtonUp,
    Stick,  // the gamepad's left stick now reads `position` (each axis -1..1)
  };

  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;
  int id = 0;
  Vector2 position{};  // pixels, origin bottom-left (stick: deflection)
};

}  // namespace ll
