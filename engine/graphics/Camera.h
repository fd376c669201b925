#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

// The view the renderer draws from: the first active camera of the active scene (then the
// persistent one). It looks along its object's forward (+Z), up is the object's up. Besides the
// lens it carries the look of the sky and the fog, which belong to what this camera sees.
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;                        // degrees, vertical
  float nearClip = 0.3f;                            // units from the camera
  float farClip = 400.0f;                           // units from the camera
  Color skyTopColor{0.33f, 0.62f, 0.98f, 1.0f};     // sky straight above
  Color skyHorizonColor{0.78f, 0.90f, 1.0f, 1.0f};  // sky at the horizon and below
  Color fogColor{0.78f, 0.90f, 1.0f, 1.0f};         // what distant surfaces fade into
  float fogStart = 40.0f;                           // units from the camera where fog begins
  float fogEnd = 160.0f;                            // units from the camera where surfaces are all fog

  // World to GL eye space: the camera's right is +X, its up +Y, and it looks down -Z. The course
  // is left-handed, so this matrix mirrors (its determinant is -1).
  glm::mat4 ViewMatrix() const;
  // GL clip-space projection for a viewport of `aspect` = width / height. Lens values out of
  // range (near ≤ 0, far ≤ near, field of view outside 1..179) are replaced by the defaults,
  // logged once per camera.
  glm::mat4 ProjectionMatrix(float aspect) const;

  // The view matrix from an explicit pose; used when drawing interpolates the camera.
  static glm::mat4 ViewMatrixFor(Vector3 position, Quaternion rotation);

  // First active and enabled camera, active scene first; null when there is none.
  static Camera* main();

 protected:
  // A camera is drawn between fixed steps like the racers it follows.
  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable bool reportedBadLens_ = false;
};

}  // namespace ll
