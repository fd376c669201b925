/*
 * Keeps the last two fixed-step positions of each tracked object and blends them for drawing.
 * Track adds an empty record, FixedStep fills it and drops objects that no longer resolve, and
 * Interpolate reads it once two steps exist.
 */
#include "engine/graphics/FixedStepPoses.h"

#include "engine/core/GameObject.h"

namespace ll {

namespace {
std::uint64_t Key(const Transform& transform) {
  const ObjectId id = transform.gameObject().id();
  // Generation fills the high half and index the low: generation 2, index 5 gives 0x200000005.
  return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}
}  // namespace

void FixedStepPoses::Track(const Transform& transform) {
  // Tracking an object twice keeps its existing record and history.
  records_.try_emplace(Key(transform), Record{transform.gameObject().id()});
}

void FixedStepPoses::Untrack(const Transform& transform) { records_.erase(Key(transform)); }

void FixedStepPoses::FixedStep(float) {
  for (auto it = records_.begin(); it != records_.end();) {
    Record& record = it->second;
    const auto* object = static_cast<const GameObject*>(ObjectRegistry::Resolve(record.object));
    if (!object) {
      it = records_.erase(it);
      continue;
    }
    const Vector3 now = object->transform().position();
    record.previous = record.steps > 0 ? record.last : now;
    record.last = now;
    if (record.steps < 2) ++record.steps;
    ++it;
  }
}

bool FixedStepPoses::Interpolate(const Transform& transform, float alpha, Vector3& position) const {
  const auto it = records_.find(Key(transform));
  if (it == records_.end() || it->second.steps < 2) return false;
  const Record& record = it->second;
  // With previous 0, last 10 and alpha 0.25 the lag is 2.5 - 10 = -7.5; a transform since moved to
  // 12 is drawn at 4.5.
  const Vector3 lag = glm::mix(record.previous, record.last, glm::clamp(alpha, 0.0f, 1.0f)) - record.last;
  position = transform.position() + lag;
  return true;
}

}  // namespace ll
