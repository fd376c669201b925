#include "engine/graphics/DrawPose.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/FixedStepPoses.h"
#include "engine/physics/Rigidbody.h"

namespace ll {

namespace {
const Rigidbody* CarryingBody(const Transform& transform) {
  for (const Transform* t = &transform; t; t = t->parent()) {
    if (const auto* body = t->gameObject().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}
}  // namespace

Vector3 DrawPosition(const Transform& transform, float alpha) {
  const Rigidbody* body = CarryingBody(transform);
  if (!body) {
    const auto* poses = transform.gameObject().scene().FindSystem<FixedStepPoses>();
    Vector3 interpolated;
    if (poses && poses->Interpolate(transform, alpha, interpolated)) return interpolated;
    return transform.position();
  }
  // Measured against the newest step rather than the transform, so a teleport made after the
  // step (a checkpoint reset) is drawn at once and the lag never exceeds one step of motion.
  const Vector3 lag = body->InterpolatedPosition(alpha) - body->InterpolatedPosition(1.0f);
  return transform.position() + lag;
}

}  // namespace ll
