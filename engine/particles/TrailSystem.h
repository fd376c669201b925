#pragma once
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/Engine.h"

namespace ll {

class TrailRenderer;

// Ages and extends every active and enabled trail once per frame in step 4, with the frame's
// scaled time, after animators and particles.
class TrailSystem final : public EngineSystem {
 public:
  void Advance(float deltaTime) override;
  int order() const override { return 30; }

  std::size_t trailCount() const { return trails_.size(); }

 private:
  friend class TrailRenderer;
  void Add(TrailRenderer& trail);
  void Remove(TrailRenderer& trail);

  ComponentList<TrailRenderer> trails_;
};

}  // namespace ll
