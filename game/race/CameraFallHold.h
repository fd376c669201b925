#pragma once
#include "engine/core/Component.h"

namespace ll::game {

class CameraControls;

// Keeps the follow camera up at the course while the runner falls off it. A runner that misses a
// landing drops past the course into the haze beneath it until the ground puts it back at its
// checkpoint; a camera trailing it all the way down would end up under the course, looking at it
// from below. So the follow's target is never let below `lowestOverCourse` over the course's
// top: the camera sinks a little, stops, watches the runner drop away and glides back with the
// follow once the runner is back. What counts as the course is the top straight below the
// runner, or, while it is over a gap or beside the course, the last one that was, so a drop onto
// a lower part of the course is followed all the way down as ever.
//
// It lifts the follow's offset only for as long as the hold lasts, and runs before the follow in
// the same physics step, so the spring follows the held target by its own law.
class CameraFallHold : public Behaviour {
 public:
  CameraFallHold() { drawingOnly = true; }  // a race without a screen has no picture to keep

  Ref<CameraControls> follow;     // the follow spring on the same object (scene-set)
  float lowestOverCourse = 5.5f;  // units: the camera's least height over the course's top
  float courseReach = 30.0f;      // units below the runner that a course top is looked for

  void FixedUpdate() override;

  // The top of the course the runner is over or last was, and whether there has been one yet.
  float courseTop() const { return courseTop_; }
  bool knowsCourse() const { return knowsCourse_; }
  // Units the hold adds to the follow's offset in this physics step.
  float lift() const { return lift_; }

 private:
  void FindCourseBelow(const GameObject& runner, int courseLayers);

  float courseTop_ = 0.0f;
  bool knowsCourse_ = false;
  float lift_ = 0.0f;
};

}  // namespace ll::game
