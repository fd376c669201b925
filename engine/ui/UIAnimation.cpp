#include "engine/ui/UIAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimationSystem.h"
#include "engine/ui/UIEventSystem.h"

namespace ll {

void UIAnimation::SetMotions(std::vector<UIMotion> motions) {
  motions_ = std::move(motions);
  stateHashes_.clear();
  for (const UIMotion& motion : motions_) stateHashes_.push_back(Animator::StringToHash(motion.state));
  if (isActiveAndEnabled()) Apply();
}

Animator* UIAnimation::animator() const { return GetComponent<Animator>(); }

const UIMotion* UIAnimation::currentMotion() const {
  const Animator* machine = animator();
  if (!machine || !machine->currentState()) return nullptr;
  const int hash = machine->currentStateHash();
  for (std::size_t i = 0; i < motions_.size(); ++i) {
    // If two motions name the same state, the first one wins.
    if (stateHashes_[i] == hash) return &motions_[i];
  }
  return nullptr;
}

float UIAnimation::progress() const {
  const Animator* machine = animator();
  if (!machine || !machine->currentState()) return 1.0f;
  const float time = machine->normalizedTime();
  // Without a usable time the motion counts as finished, so the element takes its end pose.
  if (!std::isfinite(time)) return 1.0f;
  // A looping state keeps the fraction: 2.25 becomes 0.25. Others stop at 1.
  if (machine->currentState()->loop) return time - std::floor(time);
  return std::clamp(time, 0.0f, 1.0f);
}

float UIAnimation::Ease(UIEase ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case UIEase::Linear: return t;
    case UIEase::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
    case UIEase::EaseIn: return t * t;
    case UIEase::EaseInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
  }
  return t;
}

void UIAnimation::Apply() {
  const UIMotion* motion = currentMotion();
  // Without an Animator the element is left as it is, not reset to rest.
  if (!animator()) return;
  if (!motion) {
    ApplyOffset({0.0f, 0.0f});
    ApplyAlpha(1.0f);
    ApplyScale(1.0f);
    return;
  }
  // One eased value drives all three channels. Halfway through an EaseOut t is 0.75, so a scale
  // from 0.8 to 1 stands at 0.95.
  const float t = Ease(motion->ease, progress());
  ApplyOffset(motion->offsetFrom + (motion->offsetTo - motion->offsetFrom) * t);
  ApplyAlpha(motion->alphaFrom + (motion->alphaTo - motion->alphaFrom) * t);
  ApplyScale(motion->scaleFrom + (motion->scaleTo - motion->scaleFrom) * t);
}

void UIAnimation::ApplyOffset(Vector2 offset) {
  if (RectTransform* rect = GetComponent<RectTransform>()) rect->setAnimatedOffset(offset);
}

void UIAnimation::ApplyAlpha(float alpha) {
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) {
    if (alpha == 1.0f) return;  // nothing to fade, no group needed
    // Once added, the group stays, and later calls write full alpha to it as well.
    group = &gameObject().AddComponent<CanvasGroup>();
  }
  group->alpha = alpha;
}

void UIAnimation::ApplyScale(float scale) {
  // Only on change: every transform write moves its version and dirties the layout below it.
  const Vector3 current = transform().localScale();
  if (current.x == scale && current.y == scale) return;
  transform().setLocalScale({scale, scale, current.z});
}

void UIAnimation::OnEnable() {
  Engine& engine = Engine::Current();
  engine.GetOrAddSystem<UIEventSystem>();  // brings the animation system with it
  engine.GetOrAddSystem<UIAnimationSystem>().Add(*this);
  // The pose of the state it starts in holds from now on, not only from the frame's animation
  // step: a screen that starts off to the side is there for whatever reads its place first (the
  // menu's figures stand on its cards before the first frame is drawn).
  Apply();
}

void UIAnimation::OnDisable() {
  // Disabling can happen with no engine current, and it must not create a system just to leave it.
  if (Engine* engine = Engine::CurrentOrNull()) {
    if (auto* system = engine->FindSystem<UIAnimationSystem>()) system->Remove(*this);
  }
}

}  // namespace ll
