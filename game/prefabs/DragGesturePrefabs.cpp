/*
 * Builds a looping picture of a steering finger: a track, a chevron at each end and a hand that
 * drags along it. AddDragGesture lays out the parts, then attaches two things to the hand: one
 * shared controller with the order and timing of the states, and motions made for its own reach.
 * The two are tied by state name, so a state renamed in one must be renamed in the other.
 */
#include "game/prefabs/DragGesturePrefabs.h"

#include <algorithm>

#include "engine/ui/UIControllers.h"
#include "game/prefabs/InterfaceKit.h"

namespace ll::game {
namespace {

using T = DragGestureTimings;

// The drag's shapes, in shares of the hand's size. The hand icon's fingertip lies 0.1 left of
// its middle and 0.44 above it.
struct DragGestureShape {
  static constexpr Vector2 kFingertip{-0.1f, 0.44f};
  static constexpr float kTrackBelowTip = 0.04f;  // the tip rests on the track, a little into it
  static constexpr float kTrackThickness = 0.14f;
  static constexpr float kChevronGap = 0.16f;  // past the tip's furthest reach
  static constexpr float kChevronSize = 0.5f;
};

using Shape = DragGestureShape;

AnimatorStateSettings Timed(float seconds) { return {.loop = false, .length = seconds}; }

}  // namespace

std::shared_ptr<const AnimatorController> DragGestureController() {
  static const auto controller = [] {
    AnimatorController::Builder b("Drag Gesture");
    // DragRight crosses both halves of the track, so its doubled length keeps the hand's average
    // speed equal in all three drags.
    b.AddState("Press", Timed(T::kPress))
        .AddState("DragLeft", Timed(T::kHalfSweep))
        .AddState("DragRight", Timed(2.0f * T::kHalfSweep))
        .AddState("DragBack", Timed(T::kHalfSweep))
        .AddState("Lift", Timed(T::kLift))
        .AddState("Rest", Timed(T::kRest));
    // Exit time 1 leaves a state once it has played through, so a round lasts the sum of the
    // lengths: 0.25 + 0.45 + 0.9 + 0.45 + 0.25 + 0.35 = 2.65 s.
    b.AddTransition("Press", "DragLeft").ExitTime(1.0f);
    b.AddTransition("DragLeft", "DragRight").ExitTime(1.0f);
    b.AddTransition("DragRight", "DragBack").ExitTime(1.0f);
    b.AddTransition("DragBack", "Lift").ExitTime(1.0f);
    b.AddTransition("Lift", "Rest").ExitTime(1.0f);
    b.AddTransition("Rest", "Press").ExitTime(1.0f);
    return b.Build();
  }();
  return controller;
}

std::vector<UIMotion> DragGestureMotions(float reach) {
  const Vector2 left{-reach, 0.0f}, right{reach, 0.0f}, middle{0.0f, 0.0f};
  constexpr float lifted = T::kLiftedScale;
  // Each row starts with the place, opacity and scale the row before ended on, and Press starts
  // where Rest ends, so the loop has no jumps. Places are offsets from where the hand was laid
  // out.
  return {{"Press", middle, middle, 0.0f, 1.0f, lifted, 1.0f, UIEase::EaseOut},
          {"DragLeft", middle, left, 1.0f, 1.0f, 1.0f, 1.0f, UIEase::EaseInOut},
          {"DragRight", left, right, 1.0f, 1.0f, 1.0f, 1.0f, UIEase::EaseInOut},
          {"DragBack", right, middle, 1.0f, 1.0f, 1.0f, 1.0f, UIEase::EaseInOut},
          {"Lift", middle, middle, 1.0f, 0.0f, 1.0f, lifted, UIEase::EaseIn},
          {"Rest", middle, middle, 0.0f, 0.0f, lifted, lifted, UIEase::Linear}};
}

RectTransform& AddDragGesture(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position,
                              float handSize, float reach, const DragGestureLook& look) {
  // The element is centred on where the fingertip comes down, sideways; the hand hangs below it.
  const Vector2 tip = Shape::kFingertip * handSize;
  // With handSize 200 the tip is at (-20, 88), so the hand shifts 20 right and the tip lands on x
  // = 0.
  const Vector2 handCentre{-tip.x, 0.0f};
  const float trackY = handCentre.y + tip.y - Shape::kTrackBelowTip * handSize;
  const float chevronX = reach + Shape::kChevronGap * handSize;
  const Vector2 chevronSize{Shape::kChevronSize * handSize, Shape::kChevronSize * handSize};
  // Wide enough for the hand's outer edge at full right: handSize 200 and reach 150 give 2 × (150
  // + 120) = 540. The height takes the higher of hand and chevron tops, 2 × max(100, 80 + 50) =
  // 260.
  const Vector2 size{2.0f * (reach + handSize * (0.5f - Shape::kFingertip.x)),
                     2.0f * std::max(0.5f * handSize, trackY + 0.5f * chevronSize.y)};
  RectTransform& gesture = AddElement(parent, name, anchor, position, size);
  Transform& g = gesture.transform();

  RectTransform& track =
      AddElement(g, "DragTrack", {0.5f, 0.5f}, {0.0f, trackY}, {2.0f * reach, Shape::kTrackThickness * handSize});
  Image& bar = AddImage(track, ImageShape::Rounded, look.track);
  bar.cornerRadius = Shape::kTrackThickness * handSize * 0.5f;
  bar.dropShadow = false;
  bar.raycastTarget = false;
  const int chevronFont = static_cast<int>(Shape::kChevronSize * handSize);
  for (const float side : {-1.0f, 1.0f}) {
    RectTransform& end = AddElement(g, side < 0.0f ? "DragLeftEnd" : "DragRightEnd", {0.5f, 0.5f},
                                    {side * chevronX, trackY}, chevronSize);
    AddText(end, side < 0.0f ? "<" : ">", chevronFont, look.chevrons).fontStyle = FontStyle::Bold;
  }

  RectTransform& hand = AddElement(g, "DragHand", {0.5f, 0.5f}, handCentre, {handSize, handSize});
  AddIcon(hand, Icon::Hand, look.hand);
  // Attached to the hand, not to `gesture`, so the track and chevrons stay still.
  UIControllers::Attach(hand.gameObject(), DragGestureController(), DragGestureMotions(reach));
  return gesture;
}

}  // namespace ll::game
