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
//  - none cut off at the play area's sides: a label near one slides in, and fades out as its
//    rival's head nears the edge, gone once the rival is off the picture;
//  - where labels overlap, the nearer rival's stays and the farther one gives way, and no label
//    covers the player's runner and its marker; a label giving way or coming back fades at
//    `crowdFadeSpeed`, and one that holds its place keeps it until another rival is nearer the
//    camera by `frontMargin`, so a jostling pack does not flicker;
//  - none at all while a window or a full-screen ad is over the race (SomethingCoversTheRace).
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
  float frontMargin = 1.5f;             // units nearer the camera a rival must be to take a held place
  float edgeMargin = 12.0f;             // reference px kept between a label and the play area's sides
  float edgeFade = 40.0f;               // reference px inside the play area's edge over which a head fades its label
  Vector2 runnerSpan{-0.8f,
                     1.95f};     // units over the runner's centre kept clear: feet to the marker's top, bob included
  float runnerHalfWidth = 0.6f;  // units kept clear either side of the runner: its ground ring

  void Start() override;
  void LateUpdate() override;

 private:
  void HideAll();
  // Puts every label on its rival's head, inside the play area; those in front of the camera
  // go into placed_, the nearest (with its held place counted) first.
  void PlaceLabels(const DrawnView& view, const RectTransform& canvas);
  // How much of a label its distance, the interface's band and the play area's edges let show, 0..1.
  float OpenShare(const RivalLabel& label, const RectTransform& canvas) const;
  float EdgeShare(const RivalLabel& label, const RectTransform& canvas) const;
  // Units from the camera a label counts as for who comes first: one holding its place counts nearer.
  float Precedence(const RivalLabel& label) const;
  // The screen rect round the runner that labels keep off; empty when it is not in view.
  Rect RunnerArea(const DrawnView& view) const;
  bool Crowded(const Rect& bounds) const;

  Ref<Camera> camera_;               // the one the renderer draws from
  std::vector<RivalLabel*> placed_;  // in front of the camera this frame, nearest first
  std::vector<Rect> taken_;          // screen rects of the labels shown so far this frame
};

}  // namespace ll::game
