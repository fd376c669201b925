#include "engine/ui/UIAnimationSystem.h"

#include <algorithm>

#include "engine/ui/UIAnimation.h"

namespace ll {

void UIAnimationSystem::Add(UIAnimation& animation) {
  const Ref<UIAnimation> ref(animation);
  if (std::find(animations_.begin(), animations_.end(), ref) == animations_.end()) animations_.push_back(ref);
}

void UIAnimationSystem::Remove(UIAnimation& animation) { std::erase(animations_, Ref<UIAnimation>(animation)); }

void UIAnimationSystem::Advance(float /*deltaTime*/) {
  std::erase_if(animations_, [](const Ref<UIAnimation>& a) { return !a.alive(); });
  // By index: applying a pose may switch other elements on or off.
  for (std::size_t i = 0; i < animations_.size(); ++i) {
    if (UIAnimation* animation = animations_[i].get()) animation->Apply();
  }
}

}  // namespace ll
