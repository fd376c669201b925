#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace ll {

// A source of input events: the desktop's keyboard, mouse, touch and gamepads, or a script.
// Polled once at the start of every frame on the main thread.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Appends everything that happened since the last poll, oldest first.
  virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace ll
