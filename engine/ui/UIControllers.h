#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UIAnimation.h"

namespace ll {

class GameObject;

// How long the standard interface animations take. A window is switched off 0.2 s after its
// "Out", so hiding must be over by then.
struct UIAnimationTimings {
  static constexpr float kWindowShow = 0.25f;         // s, "In"
  static constexpr float kWindowHide = 0.15f;         // s, "Out": clear a frame or two before it goes off
  static constexpr float kWindowHiddenScale = 0.85f;  // scale a window grows from and shrinks to
  static constexpr float kMenuMove = 0.3f;            // s, "MoveIn" and "MoveOut"
  static constexpr float kHintSlide = 0.3f;           // s, "SlideIn" and "SlideOut"
  static constexpr float kPanelStart = 0.35f;         // s, "Start"
  static constexpr float kPanelEnd = 0.3f;            // s, "End"
};

// Ready controllers for the standard interface pieces, shared by every element that uses them,
// and the motions that make their states visible. A trigger that arrives while its target is
// already reached is used up at once, so it cannot fire by surprise later.
class UIControllers {
 public:
  // Pop-ups and windows. Triggers "In", "Out"; states Hidden (start), Showing, Shown, Hiding.
  static std::shared_ptr<const AnimatorController> Window();
  // Fade and grow in, fade and shrink out.
  static std::vector<UIMotion> WindowMotions();

  // Menu screens that slide on and off. Triggers "MoveIn", "MoveOut"; states Off, MovingIn, On,
  // MovingOut; starts in On or Off.
  static std::shared_ptr<const AnimatorController> Menu(bool startsOnScreen);
  // `offScreenOffset`: reference px from the screen position to where the window waits.
  static std::vector<UIMotion> MenuMotions(Vector2 offScreenOffset);

  // Hints that slide in and out. Triggers "SlideIn", "SlideOut"; states Away, SlidingIn, Present,
  // SlidingOut; starts Present or Away.
  static std::shared_ptr<const AnimatorController> Hint(bool startsPresent);
  static std::vector<UIMotion> HintMotions(Vector2 offScreenOffset);

  // The in-race panel. Triggers "Start", "End"; states Waiting (start), Starting, Running,
  // Ending, Ended. Waiting and Ended are off screen and transparent.
  static std::shared_ptr<const AnimatorController> RacePanel();
  static std::vector<UIMotion> RacePanelMotions(Vector2 offScreenOffset);

  // Gives `object` an Animator with `controller` and a UIAnimation with `motions` (or sets
  // them on the ones it has).
  static void Attach(GameObject& object, std::shared_ptr<const AnimatorController> controller,
                     std::vector<UIMotion> motions);
};

}  // namespace ll
