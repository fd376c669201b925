#pragma once
#include <unordered_map>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace ll {

class Transform;

// Remembers where some objects without a rigid body stood at the last two fixed steps, so
// drawing can interpolate them like bodies. The follow camera moves in the fixed step; drawn
// where it is while the racers are drawn between steps, it would shake against them. Cameras
// join by themselves when enabled.
class FixedStepPoses final : public SceneSystem {
 public:
  explicit FixedStepPoses(Scene&) {}

  void Track(const Transform& transform);
  void Untrack(const Transform& transform);
  void FixedStep(float deltaTime) override;

  // Position `alpha` of the way from the older to the newer recorded step, carried along by any
  // move made since the newer one. False until two steps are recorded.
  bool Interpolate(const Transform& transform, float alpha, Vector3& position) const;

 private:
  struct Record {
    ObjectId object;  // resolved every step: the object may move to another scene or die
    Vector3 previous{0.0f};
    Vector3 last{0.0f};
    int steps = 0;  // recorded so far, capped at 2
  };
  std::unordered_map<std::uint64_t, Record> records_;  // by the owning object's id
};

}  // namespace ll
