#pragma once
#include <optional>

#include "engine/core/MathTypes.h"

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace ll {
class Camera;
}

namespace ll::game {

// A camera's view as the renderer draws the current frame: the camera between its last two
// physics steps, looking the way it looks now, over the whole screen. What is placed on screen
// with it sits on what is drawn, however the frame falls between the physics steps.
class DrawnView {
 public:
  explicit DrawnView(const Camera& camera);
  // The view of the camera the renderer draws from (the first active one), kept in `remembered`
  // so that the scene is searched again only once that camera is gone or switched off; nullopt
  // when there is none.
  static std::optional<DrawnView> OfDrawingCamera(Ref<Camera>& remembered);

  // Where a world point is seen, screen px from the bottom left; nullopt unless it lies in front
  // of the camera, past its near plane.
  std::optional<Vector2> Project(Vector3 world) const;
  // Where a world point is seen, one that is not past the near plane taken onto it first: what
  // lies beside the lens lands far out to the side, as it fills that edge of the picture.
  Vector2 ProjectOntoNearPlane(Vector3 world) const;
  // Whether a world point lies in front of the camera, past its near plane.
  bool InFront(Vector3 world) const { return glm::dot(world - eye_, forward_) > nearClip_; }
  // The screen rect of an upright figure standing over `centre` from `below` to `above` units
  // (negative: under it), `halfWidth` units either side; nullopt unless both ends lie in front.
  std::optional<Rect> ProjectUpright(Vector3 centre, float below, float above, float halfWidth) const;
  // Units from the camera.
  float DistanceTo(Vector3 world) const { return glm::distance(world, eye_); }

 private:
  glm::mat4 viewProjection_{1.0f};
  Vector3 eye_{0.0f};
  Vector3 forward_{kForward};
  float nearClip_ = 0.0f;
  Vector2 screen_{1.0f};
};

// The camera the renderer draws from, as DrawnView::OfDrawingCamera finds and keeps it.
Camera* DrawingCamera(Ref<Camera>& remembered);

}  // namespace ll::game
