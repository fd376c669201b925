#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace ll {
class Camera;
}

namespace ll::game {

class DrawnView;
class RivalLabel;

// The canvas of the rivals' labels, drawn beneath the race interface. Every frame, after the
// camera has taken its fixed steps, it puts each label on its rival's head where the renderer
// draws it, so no label trails its rival by a frame, and decides how much of each shows:
//  - none behind the camera, fading out before `showWithin` units from it;
//  - none reaching into the band at the top of the screen that belongs to the race interface's
//    level, progress bar and rank, fading out as a label nears it;
//  - where labels overlap, the nearer rival's stays and the farther one gives way, and no label
//    covers the player's runner and its marker; a label giving way or coming back fades at
//    `crowdFadeSpeed`, so a jostling pack does not flicker.
class RivalLabels : public Behaviour {
 public:
  RivalLabels() { drawingOnly = true; }

  std::vector<Ref<RivalLabel>> labels;  // on this canvas, one per rival (scene-set)
  Ref<GameObject> runner;               // kept clear of labels; the scene's runner when not set
  float showWithin = 35.0f;             // units from the camera
  float fadeDistance = 5.0f;            // units before showWithin over which a label fades out
  float hudBand = 500.0f;               // reference px from the canvas's top kept for the race interface
  float bandFade = 50.0f;               // reference px below the band over which a label fades out
  float crowdFadeSpeed = 6.0f;          // alpha per real second
  float crowdMargin = 16.0f;            // reference px a label that gave way must be clear by to come back
  Vector2 runnerSpan{-0.8f, 1.75f};     // units over the runner's centre kept clear: feet to the marker's top
  float runnerHalfWidth = 0.6f;         // units kept clear either side of the runner: its ground ring

  void Start() override;
  void LateUpdate() override;

 private:
  // How much of a label its distance and the interface's band let show, 0..1.
  float OpenShare(const RivalLabel& label, const RectTransform& canvas) const;
  // The screen rect round the runner that labels keep off; empty when it is not in view.
  Rect RunnerArea(const DrawnView& view) const;
  bool Crowded(const Rect& bounds) const;

  Ref<Camera> camera_;               // the one the renderer draws from
  std::vector<RivalLabel*> placed_;  // in front of the camera this frame, nearest first
  std::vector<Rect> taken_;          // screen rects of the labels shown so far this frame
};

}  // namespace ll::game
