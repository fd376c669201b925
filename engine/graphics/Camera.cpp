/*
 * Supplies the matrices for drawing through a camera and finds the camera to draw from. Enabling a
 * camera registers its transform with the scene's FixedStepPoses and disabling it takes it out
 * again, so its position can be interpolated between fixed steps. ViewMatrixFor takes an explicit
 * pose, which lets an interpolated position stand in for the transform's own.
 */
#include "engine/graphics/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/FixedStepPoses.h"

namespace ll {

namespace {
constexpr float kDefaultFieldOfView = 60.0f;
constexpr float kDefaultNear = 0.3f;
constexpr float kDefaultFar = 400.0f;

// The finite checks matter most for the far plane, since infinity would pass the comparison with
// the near plane.
bool LensIsSane(float fieldOfView, float nearClip, float farClip) {
  return std::isfinite(fieldOfView) && fieldOfView >= 1.0f && fieldOfView <= 179.0f && std::isfinite(nearClip) &&
         nearClip > 0.0f && std::isfinite(farClip) && farClip > nearClip;
}
}  // namespace

glm::mat4 Camera::ViewMatrixFor(Vector3 position, Quaternion rotation) {
  // The course's frame is left-handed (+X right, +Y up, +Z forward) and GL's eye space is
  // right-handed (looking down -Z), so the view carries a mirror: right stays right, forward
  // becomes -Z. Drawing therefore treats clockwise triangles as front faces.
  const Vector3 right = rotation * kRight, up = rotation * kUp, forward = rotation * kForward;
  glm::mat4 view(1.0f);
  for (int column = 0; column < 3; ++column) {
    // glm indexes by column first, so right, up and -forward fill the rows of the rotation part.
    view[column][0] = right[column];
    view[column][1] = up[column];
    view[column][2] = -forward[column];
  }
  // The last column brings the camera's own position to the origin. Unrotated at (0, 0, -10), it
  // holds z = -10, so the world origin lands 10 units down -Z, in front of the camera.
  view[3][0] = -glm::dot(right, position);
  view[3][1] = -glm::dot(up, position);
  view[3][2] = glm::dot(forward, position);
  return view;
}

glm::mat4 Camera::ViewMatrix() const { return ViewMatrixFor(transform().position(), transform().rotation()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  float fov = fieldOfView, nearPlane = nearClip, farPlane = farClip;
  if (!LensIsSane(fov, nearPlane, farPlane)) {
    if (!reportedBadLens_) {
      Log::Error("Camera '" + gameObject().name() + "' has an unusable lens (field of view " + std::to_string(fov) +
                 ", near " + std::to_string(nearPlane) + ", far " + std::to_string(farPlane) +
                 "); drawing with the default lens");
      // Never cleared, so a lens that is mended and breaks again is not logged a second time.
      reportedBadLens_ = true;
    }
    fov = kDefaultFieldOfView;
    nearPlane = kDefaultNear;
    farPlane = kDefaultFar;
  }
  // Written as a negated test so that NaN fails it too; a viewport of zero height, giving
  // infinity, is caught by the second check.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

void Camera::OnEnable() { gameObject().scene().GetOrAddSystem<FixedStepPoses>().Track(transform()); }

void Camera::OnDisable() {
  // Looks the system up without adding it, so disabling a camera never creates one.
  if (auto* poses = gameObject().scene().FindSystem<FixedStepPoses>()) poses->Untrack(transform());
}

Camera* Camera::main() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  Camera* found = nullptr;
  // Does nothing once a camera is found, which gives the active scene priority over the persistent
  // one.
  auto firstEnabled = [&found](Scene& scene) {
    if (found) return;
    for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
      if (camera->isActiveAndEnabled()) {
        found = camera;
        return;
      }
    }
  };
  SceneManager& scenes = engine->sceneManager();
  firstEnabled(scenes.activeScene());
  firstEnabled(scenes.persistentScene());
  return found;
}

}  // namespace ll
