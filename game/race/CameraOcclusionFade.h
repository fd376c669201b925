#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"

namespace ll::game {

class DrawnView;
class Enemy;
class PlayerScript;

// Keeps the runner in sight of the camera it sits on: a rival whose body comes between the
// camera and the runner fades to `fadedOpacity` over `fadeSeconds`, and back to solid once it
// is out of the way. One so near the lens that its figure would cover more than
// `largestViewShare` of the picture is not drawn at all, faded or not: it goes as it nears that
// size, at once rather than over the fade, and comes back once it is farther off. Only the look
// of the rivals' models changes; they race as before.
//
// Hiding the rival is better than keeping the camera away from it: the follow's framing of the
// runner is what the player steers by, and shoving the camera aside for a rival that has come up
// at the lens (on a ledge behind, or as the camera glides back after a fall) would shake that
// picture for a figure the player has no need to see.
class CameraOcclusionFade : public Behaviour {
 public:
  CameraOcclusionFade() { drawingOnly = true; }

  Ref<PlayerScript> runner;        // the racer the camera must keep in sight (scene-set)
  float fadedOpacity = 0.25f;      // 0..1, a rival in the way
  float fadeSeconds = 0.15f;       // s, from solid to faded and back
  float largestViewShare = 0.25f;  // 0..1 of the picture a rival's figure may cover and still be drawn
  float viewShareFade = 0.1f;      // of the picture, below the largest, over which a nearing rival fades out
  Vector3 figureHalfExtents{0.55f, 0.85f, 0.55f};  // units about a racer's centre its figure fills, arms out

  // Every rival of the scene, as it stands when the race scene starts.
  void Start() override;
  // After the camera's move of this frame.
  void LateUpdate() override;

  // Whether a racer centred at `rival` is between a camera at `eye` and a runner centred at
  // `runnerCentre`: seen from above, on the stretch from the camera to the runner and close
  // enough to the line between them that it covers the runner or the view down to it.
  static bool Hides(Vector3 eye, Vector3 runnerCentre, Vector3 rival);

  // The share of the picture `area` (screen px) that a box about `centre` covers as `view` sees it,
  // 0..1; a box reaching behind the near plane counts as reaching out from the lens.
  static float ViewShare(const DrawnView& view, const Rect& area, Vector3 centre, Vector3 halfExtents);

  // How solid `rival` is drawn now: 1 for one that is not in the way or not a rival of this scene.
  float OpacityOf(const GameObject& rival) const;

 private:
  struct FadingRival {
    Ref<Enemy> rival;
    float opacity = 1.0f;
  };

  // 1 for a rival well clear of the lens, falling to 0 as its figure nears the largest share.
  float RoomFor(const DrawnView& view, const Rect& area, const Enemy& rival) const;
  static void SetOpacity(FadingRival& fading, float opacity);

  std::vector<FadingRival> rivals_;
};

}  // namespace ll::game
