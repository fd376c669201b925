#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace ll {

class UIAnimation;

// Turns every enabled interface animation's animator state into its pose once per frame, after
// the animators have advanced, so the pose drawn is the state the game just asked for.
class UIAnimationSystem final : public EngineSystem {
 public:
  void Advance(float deltaTime) override;
  // After the animators (10).
  int order() const override { return 20; }

 private:
  friend class UIAnimation;
  void Add(UIAnimation& animation);
  void Remove(UIAnimation& animation);

  std::vector<Ref<UIAnimation>> animations_;  // in the order they were enabled
};

}  // namespace ll
