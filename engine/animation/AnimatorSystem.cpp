#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace ll {

void AnimatorSystem::Add(Animator& animator) {
  Ref<Animator> ref(animator);
  if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimatorSystem::Remove(Animator& animator) {
  const ObjectId id = animator.id();
  std::erase_if(animators_, [id](const Ref<Animator>& a) { return a.id() == id; });
}

void AnimatorSystem::Advance(float deltaTime) {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.alive(); });
  for (const Ref<Animator>& ref : animators_) {
    Animator* animator = ref.get();
    if (animator && animator->isActiveAndEnabled()) animator->Advance(deltaTime);
  }
}

}  // namespace ll
