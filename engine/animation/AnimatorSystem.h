#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/Engine.h"

namespace ll {

class Animator;

// Advances every active and enabled animator once per frame in step 4, with the frame's scaled
// time, so animations slow down and stop with the game clock.
class AnimatorSystem final : public EngineSystem {
 public:
  void Advance(float deltaTime) override;
  // Animators settle their pose before particles and trails read the transforms.
  int order() const override { return 10; }

  std::size_t animatorCount() const { return animators_.size(); }

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);

  ComponentList<Animator> animators_;
};

}  // namespace ll
