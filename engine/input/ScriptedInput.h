#pragma once
#include <vector>

#include "engine/input/InputBackend.h"

namespace ll {

// Input typed in by code: tests and the autopilot press keys, move the stick and touch the
// screen through it, and the game reads them through the same `Input` calls as a player's.
// Everything queued before a frame is delivered at the start of that frame.
class ScriptedInput final : public InputBackend {
 public:
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // A press and release before the next frame.
  void TapKey(KeyCode key);

  // Gamepad left stick, each axis -1..1; stays until changed.
  void SetStick(float x, float y);

  // Fingers; positions in pixels, origin bottom-left.
  void PointerDown(int fingerId, Vector2 position);
  void PointerMove(int fingerId, Vector2 position);
  void PointerUp(int fingerId, Vector2 position);
  void PointerCancel(int fingerId);

  void MouseMove(Vector2 position);
  void MouseButtonDown(int button);
  void MouseButtonUp(int button);

  void Poll(std::vector<InputEvent>& events) override;

 private:
  std::vector<InputEvent> queued_;
};

}  // namespace ll
