#pragma once
#include "engine/core/MathTypes.h"

namespace ll {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in the current frame.
struct Touch {
  int fingerId = -1;        // stable while the finger stays down
  Vector2 position{};       // pixels, origin bottom-left
  Vector2 deltaPosition{};  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace ll
