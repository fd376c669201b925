/*
 * Keeps a list of world-space points, oldest first, that grow older with the frame time and expire
 * at `time` seconds. While the component is enabled, the TrailSystem drives Sample, which ages
 * points, drops expired ones and then may lay a new one. WidthAt and ColorAt turn a point's age
 * into its look without touching the list.
 */
#include "engine/particles/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/TrailSystem.h"

namespace ll {

void TrailRenderer::Clear() {
  points_.clear();
  // Forgotten too, so that the next sample lays a point at once, however near the old one.
  lastLaid_.reset();
}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("Trail on \"" + gameObject().name() + "\" has no point " + std::to_string(index) + " (it has " +
               std::to_string(positionCount()) + "); the origin is returned");
    return Vector3{0.0f};
  }
  return points_[static_cast<std::size_t>(index)].position;
}

float TrailRenderer::WidthAt(float age) const {
  // With time 5, an age of 1.25 gives t = 0.25, so widths 1 and 0 yield 0.75. A zero, negative or
  // NaN lifetime takes the end width instead of dividing by it.
  const float t = time > 0.0f ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
  return startWidth + (endWidth - startWidth) * t;
}

Color TrailRenderer::ColorAt(float age) const {
  const float t = time > 0.0f ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(startColor.r, endColor.r), mix(startColor.g, endColor.g), mix(startColor.b, endColor.b),
          mix(startColor.a, endColor.a)};
}

void TrailRenderer::OnEnable() {
  // A trail switched back on must not draw a streak from where the object was switched off.
  Clear();
  Engine::Current().GetOrAddSystem<TrailSystem>().Add(*this);
}

void TrailRenderer::OnDisable() {
  // Only looks the system up: leaving must not create one.
  if (Engine* engine = Engine::CurrentOrNull()) {
    if (auto* system = engine->FindSystem<TrailSystem>()) system->Remove(*this);
  }
}

float TrailRenderer::SanitisedTime() {
  // Infinity is refused as well as NaN and negatives; all count as 0, which makes Sample drop
  // every point.
  if (time >= 0.0f && std::isfinite(time)) return time;
  if (!reportedBadTime_) {
    reportedBadTime_ = true;
    Log::Error("Trail on \"" + gameObject().name() +
               "\" has a point lifetime that is negative or not a number; it keeps no points");
  }
  return 0.0f;
}

void TrailRenderer::Sample(float deltaTime) {
  const float lifetime = SanitisedTime();
  for (TrailPoint& point : points_) point.age += deltaTime;
  // The negated test also drops a point whose age is NaN.
  std::erase_if(points_, [lifetime](const TrailPoint& point) { return !(point.age < lifetime); });
  if (!emitting || lifetime <= 0.0f) return;
  const Vector3 here = transform().position();
  // A still object lays nothing, even with a minimum distance of 0.
  const float spacing = std::max(minVertexDistance, 1e-4f);
  // Measured from the last laid point, not the last frame, so slow movement adds up: at 0.04 units
  // a frame and a spacing of 0.1, every third frame lays one.
  if (lastLaid_ && glm::distance(here, *lastLaid_) < spacing) return;
  points_.push_back({here, 0.0f});
  lastLaid_ = here;
}

}  // namespace ll
