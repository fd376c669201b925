#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace ll {

class Button;
class Canvas;
class FloatingJoystick;
class RectTransform;

// One element as the renderer meets it, in draw order (later items on top).
struct UIDrawItem {
  RectTransform* rect = nullptr;  // valid until the hierarchy next changes; do not keep
  float groupAlpha = 1.0f;        // 0..1, the canvas groups at and above the element
  int canvasSortOrder = 0;
};

// What a pointer at a screen point reaches.
struct UIHit {
  RectTransform* element = nullptr;      // the topmost element under the point; null: nothing
  Button* button = nullptr;              // the button that takes the pointer, if any
  FloatingJoystick* joystick = nullptr;  // or the stick whose zone takes it, if no button does
};

// Routes pointers (fingers and the left mouse button) to the interface, once per frame right
// after input is read and before any game code, so a button's listeners run before `Update`.
//
// Draw order is canvas sort order, then each canvas's hierarchy depth first: a child above its
// parent, a later sibling above an earlier one. A pointer goes to the topmost element under it
// that catches pointers (a graphic with `raycastTarget`, or a button or stick without a graphic)
// and is not inside a hidden, faded-out (group alpha 0) or pass-through (`blocksRaycasts` off)
// branch; from there it goes to the nearest button or stick at or above that element. A stick
// only takes fingers that no button took (a button beneath its zone still wins, unless something
// else covers it), that began in its zone, and only one at a time.
// A button presses when the finger lifts over the same button it came down on. Pointers that
// reach nothing (those beside the play area among them, but for a stick at the area's edge)
// go through to the game.
class UIEventSystem final : public EngineSystem {
 public:
  static constexpr int kMousePointerId = -1;  // the left mouse button; fingers use their own ids

  UIEventSystem();

  void BeginFrame() override;
  // Just after input (-1000), before everything else.
  int order() const override { return -900; }

  UIHit Raycast(Vector2 screenPoint);
  // Every element of every live canvas that is not faded out, in draw order. Clears `out` first
  // and reuses its storage.
  void CollectDrawList(std::vector<UIDrawItem>& out);
  // Whether the pointer with this id is down and was taken by an element.
  bool IsPointerOverUI(int pointerId) const;

  // Pointer events as the routing sees them; input feeds them each frame, and tools may too.
  // Positions in screen px, origin bottom-left.
  void PointerDown(int pointerId, Vector2 position);
  void PointerMove(int pointerId, Vector2 position);
  void PointerUp(int pointerId, Vector2 position);
  void PointerCancel(int pointerId);

  // Presses the first live, active button on an object of this name, as a finger would (tests
  // and scripts). False when there is none or none of them is interactable.
  static bool PressButton(const std::string& objectName);

 private:
  // What is under a point inside the play area.
  UIHit RaycastInArea(Vector2 screenPoint);
  friend class Canvas;
  struct Pointer {
    int id = 0;
    Ref<Button> button;
    Ref<FloatingJoystick> joystick;
    bool overInterface = false;
    bool seen = false;  // reported by input this frame
  };

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void SortCanvases();
  template <class Visit>
  void Walk(Visit&& visit);
  template <class Visit>
  void WalkObject(GameObject& object, GroupState groups, int sortOrder, Visit& visit);
  void RouteTouches();
  void RouteMouse();
  Pointer* Find(int pointerId);
  void Forget(int pointerId);

  std::vector<Ref<Canvas>> canvases_;  // live canvases, kept in draw order
  std::vector<Pointer> pointers_;
};

}  // namespace ll
