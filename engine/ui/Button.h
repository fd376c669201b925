#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace ll {

// A control that runs its listeners when pressed. Pointer routing and tests press it by calling
// `Press`, so a test presses exactly what a finger would.
class Button final : public Component {
 public:
  // A button that is not interactable ignores presses (shown greyed out).
  bool interactable = true;

  UIEvent<>& onClick() { return onClick_; }

  // Runs the listeners if the button is interactable, enabled and its object active; returns
  // whether it did.
  bool Press();

  // Interactable itself, enabled, active, and no canvas group above it locks it.
  bool IsInteractable() const;
  // A finger that went down on this button is still on it: the renderer draws it pressed.
  bool isPointerDown() const { return pointerDown_; }

 protected:
  // A button switched off mid-press no longer looks pressed; the finger's lift then misses it.
  void OnDisable() override { pointerDown_ = false; }

 private:
  friend class UIEventSystem;
  UIEvent<> onClick_;
  bool pointerDown_ = false;
};

}  // namespace ll
