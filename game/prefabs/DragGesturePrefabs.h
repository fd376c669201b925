#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimation.h"

namespace ll::game {

// How a finger steering the runner moves: down on a spot, across to the left, all the way to
// the right, back to the middle, and off the screen again.
struct DragGestureTimings {
  static constexpr float kPress = 0.25f;       // s, the finger comes down on the middle
  static constexpr float kHalfSweep = 0.45f;   // s, from the middle to one side; a whole sweep takes twice that
  static constexpr float kLift = 0.25f;        // s, the finger leaves the screen
  static constexpr float kRest = 0.35f;        // s, no finger before the next press
  static constexpr float kLiftedScale = 1.2f;  // the hand nearer the eye, off the glass
};

// The drag's clip: states Press (the default), DragLeft, DragRight, DragBack, Lift and Rest,
// each passing to the next as it ends, Rest back to Press, for as long as the hand is shown.
std::shared_ptr<const AnimatorController> DragGestureController();
// What the states look like: `reach`, reference px the fingertip travels either side of where it
// comes down.
std::vector<UIMotion> DragGestureMotions(float reach);

struct DragGestureLook {
  Color hand;      // tints the hand icon
  Color track;     // the bar the fingertip drags along
  Color chevrons;  // the "<" and ">" at its ends
};

// A drag gesture: a track with a chevron at each end and a hand whose fingertip comes down on the
// track's middle and drags along it by the clip above. The element `name` is centred `position`
// from `anchor` and holds the hand's whole travel; the hand is `handSize` reference px and its
// child "DragHand". Nothing of it takes a touch.
RectTransform& AddDragGesture(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position,
                              float handSize, float reach, const DragGestureLook& look);

}  // namespace ll::game
