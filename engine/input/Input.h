#pragma once
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace ll {

class InputSystem;

// What game code reads: the current frame's keys, axes and pointers of the running engine.
// Every answer holds for the whole frame. Without a running engine everything reads released.
class Input {
 public:
  // Held during this frame.
  static bool GetKey(KeyCode key);
  // True only in the frame in which the key went down (or up).
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // "Horizontal" or "Vertical", -1..1: keys glide toward their direction, a gamepad stick is read
  // directly past its dead zone, and whichever is further from 0 wins.
  static float GetAxis(const std::string& axisName);
  // The same without the keys' glide: -1, 0 or 1 from keys.
  static float GetAxisRaw(const std::string& axisName);

  static int touchCount();
  static Touch GetTouch(int index);
  static Vector2 mousePosition();  // pixels, origin bottom-left
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool anyPointerDown();

 private:
  static InputSystem* system();
};

}  // namespace ll
