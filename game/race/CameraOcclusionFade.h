#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll::game {

class Enemy;
class PlayerScript;

// Keeps the runner in sight of the camera it sits on: a rival whose body comes between the
// camera and the runner fades to `fadedOpacity` over `fadeSeconds`, and back to solid once it
// is out of the way. Only the look of the rivals' models changes; they race as before.
class CameraOcclusionFade : public Behaviour {
 public:
  CameraOcclusionFade() { drawingOnly = true; }

  Ref<PlayerScript> runner;    // the racer the camera must keep in sight (scene-set)
  float fadedOpacity = 0.25f;  // 0..1, a rival in the way
  float fadeSeconds = 0.15f;   // s, from solid to faded and back

  // Every rival of the scene, as it stands when the race scene starts.
  void Start() override;
  // After the camera's move of this frame.
  void LateUpdate() override;

  // Whether a racer centred at `rival` is between a camera at `eye` and a runner centred at
  // `runnerCentre`: seen from above, on the stretch from the camera to the runner and close
  // enough to the line between them that it covers the runner or the view down to it.
  static bool Hides(Vector3 eye, Vector3 runnerCentre, Vector3 rival);

  // How solid `rival` is drawn now: 1 for one that is not in the way or not a rival of this scene.
  float OpacityOf(const GameObject& rival) const;

 private:
  struct FadingRival {
    Ref<Enemy> rival;
    float opacity = 1.0f;
  };

  void FadeToward(FadingRival& fading, float target, float step);

  std::vector<FadingRival> rivals_;
};

}  // namespace ll::game
