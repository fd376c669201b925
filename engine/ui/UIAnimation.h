#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

class Animator;

enum class UIEase {
  Linear,
  EaseOut,  // fast start, gentle arrival: things coming in
  EaseIn,   // gentle start, fast end: things leaving
  EaseInOut,
};

// The pose of an element over one animator state, from the state's start (normalised time 0)
// to its end (1). A state's pose holds still at its end value once the clip is over.
struct UIMotion {
  std::string state;         // animator state name
  Vector2 offsetFrom{0.0f};  // reference px added to the anchored position at the start
  Vector2 offsetTo{0.0f};    // ... and at the end
  float alphaFrom = 1.0f;    // canvas group alpha, 0..1
  float alphaTo = 1.0f;
  float scaleFrom = 1.0f;  // uniform local scale about the pivot
  float scaleTo = 1.0f;
  UIEase ease = UIEase::EaseOut;
};

// Shows an interface element's animator state as a slide, a fade and a scale. The game's code
// fires triggers ("In", "Out", "MoveIn", ...) on the Animator of the same object; the controller
// decides the states, and the motions here say what each state looks like. A state without a
// motion shows the element at rest (no offset, full alpha, scale 1). Fades go through the
// object's CanvasGroup, which is added when a motion first fades.
class UIAnimation final : public Component {
 public:
  // Takes effect at once: an enabled element shows its current state's pose from here on.
  void SetMotions(std::vector<UIMotion> motions);
  const std::vector<UIMotion>& motions() const { return motions_; }

  // The motion of the animator's current state, or null.
  const UIMotion* currentMotion() const;
  // 0..1 through the current state (eased values follow from it).
  float progress() const;

  // Writes the current state's pose onto the element; the animation system calls it each frame
  // after the animators advanced.
  void Apply();

  static float Ease(UIEase ease, float t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Animator* animator() const;
  void ApplyOffset(Vector2 offset);
  void ApplyAlpha(float alpha);
  void ApplyScale(float scale);

  std::vector<UIMotion> motions_;
  std::vector<int> stateHashes_;  // Animator::StringToHash of each motion's state
};

}  // namespace ll
