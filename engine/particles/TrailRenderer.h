#pragma once
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll {

struct TrailPoint {
  Vector3 position{0.0f};  // units, world space
  float age = 0.0f;        // s since the point was laid
};

// A ribbon left behind a moving object. The TrailSystem samples the object's world position in
// step 4 of every frame and lays a point whenever it has moved `minVertexDistance` since the
// last one; points older than `time` fade out of the list. A trail switched off lays nothing,
// and when switched on again it starts empty where its object then is.
class TrailRenderer final : public Component {
 public:
  float time = 5.0f;               // s a point lives
  float minVertexDistance = 0.1f;  // units between laid points
  float startWidth = 1.0f;         // units, at the newest point
  float endWidth = 0.0f;           // units, at a point about to expire
  Color startColor;
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool emitting = true;  // off: no new points; the laid ones still age out

  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first; an index out of range logs and answers the origin.
  Vector3 GetPosition(int index) const;
  std::span<const TrailPoint> points() const { return points_; }
  // Width and colour for a point of `age` seconds, for the renderer.
  float WidthAt(float age) const;
  Color ColorAt(float age) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class TrailSystem;
  void Sample(float deltaTime);
  float SanitisedTime();

  std::vector<TrailPoint> points_;   // oldest first
  std::optional<Vector3> lastLaid_;  // kept after its point expires, so a still object stays bare
  bool reportedBadTime_ = false;
};

}  // namespace ll
