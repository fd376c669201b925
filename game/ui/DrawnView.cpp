#include "game/ui/DrawnView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawPose.h"
#include "engine/ui/Screen.h"

namespace ll::game {

DrawnView::DrawnView(const Camera& camera) {
  const Quaternion look = camera.transform().rotation();
  eye_ = DrawPosition(camera.transform(), Engine::Current().interpolationAlpha());
  forward_ = look * kForward;
  nearClip_ = camera.nearClip;
  screen_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  viewProjection_ = camera.ProjectionMatrix(screen_.x / screen_.y) * Camera::ViewMatrixFor(eye_, look);
}

Camera* DrawingCamera(Ref<Camera>& remembered) {
  // Searching the scene for its camera walks every object: once, not every frame.
  if (!remembered || !remembered->isActiveAndEnabled()) remembered = Camera::main();
  return remembered.get();
}

std::optional<DrawnView> DrawnView::OfDrawingCamera(Ref<Camera>& remembered) {
  const Camera* camera = DrawingCamera(remembered);
  if (!camera) return std::nullopt;
  return DrawnView(*camera);
}

std::optional<Vector2> DrawnView::Project(Vector3 world) const {
  if (!InFront(world)) return std::nullopt;
  const Vector4 clip = viewProjection_ * Vector4(world, 1.0f);
  return (Vector2(clip) / clip.w + 1.0f) * 0.5f * screen_;
}

Vector2 DrawnView::ProjectOntoNearPlane(Vector3 world) const {
  // A hair past the plane, so the point is seen rather than on the lens's edge of sight.
  const float least = nearClip_ * 1.01f;
  const float depth = glm::dot(world - eye_, forward_);
  if (depth < least) world += forward_ * (least - depth);
  const Vector4 clip = viewProjection_ * Vector4(world, 1.0f);
  return (Vector2(clip) / clip.w + 1.0f) * 0.5f * screen_;
}

}  // namespace ll::game
