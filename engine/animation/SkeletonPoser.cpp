/*
 * Turns an animator's state into joint rotations and a root height. Enabled posers register with
 * PoseSystem, which calls Pose on the active ones; Pose reads the animator's blend, finds the
 * clips through ClipOf, and Apply writes the mixed result to the transforms that Joint finds and
 * remembers.
 */
#include "engine/animation/SkeletonPoser.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace ll {

void SkeletonPoser::OnEnable() { Engine::Current().GetOrAddSystem<PoseSystem>().posers_.Add(*this); }

void SkeletonPoser::OnDisable() { Engine::Current().GetOrAddSystem<PoseSystem>().posers_.Remove(*this); }

void PoseSystem::Advance(float /*deltaTime*/) {
  // Runs that draw no frames skip posing, so game logic must not depend on joint transforms set
  // here.
  if (!Engine::Current().drawsFrames()) return;
  posers_.ForEachActive([](SkeletonPoser& poser) { poser.Pose(); });
}

// Goes from state index to the state's motion name to the clip. Null means there is nothing to
// play: a negative or out-of-range index, no animator or controller, or no clip under that name.
const AnimationClip* SkeletonPoser::ClipOf(int state) const {
  if (!clips || state < 0) return nullptr;
  const auto* animator = GetComponent<Animator>();
  const auto& controller = animator ? animator->runtimeAnimatorController() : nullptr;
  if (!controller || state >= static_cast<int>(controller->states().size())) return nullptr;
  auto it = clips->find(controller->states()[state].motion);
  return it == clips->end() ? nullptr : it->second.get();
}

Transform* SkeletonPoser::Joint(const std::string& name) {
  auto it = joints_.find(name);
  if (it == joints_.end()) {
    Transform* found = transform().Find(name);
    // A failed search is stored as well, as an empty Ref, so a missing joint does not cost a new
    // search each frame.
    it = joints_.emplace(name, found ? Ref<GameObject>(found->gameObject()) : Ref<GameObject>()).first;
  }
  GameObject* joint = it->second.get();
  return joint ? &joint->transform() : nullptr;
}

void SkeletonPoser::Pose() {
  const auto* animator = GetComponent<Animator>();
  if (!animator) return;
  const AnimatorBlend blend = animator->blend();
  const AnimationClip* current = ClipOf(blend.toState);
  if (!current) return;
  // A stopped animator would freeze wherever its clip and blend were; the figure shows the
  // state's key pose instead, so a paused or finished racer stands in a pose that reads.
  if (!(animator->speed > 0.0f)) {
    Apply(*current, current->holdTime(), nullptr, 0.0f, 1.0f);
    return;
  }
  // If the fading state has no clip this is null, and Apply shows the current clip at full
  // strength whatever the weight.
  const AnimationClip* fading = blend.active() ? ClipOf(blend.fromState) : nullptr;
  Apply(*current, animator->normalizedTime(), fading, blend.fromNormalizedTime, blend.active() ? blend.weight : 1.0f);
}

void SkeletonPoser::Apply(const AnimationClip& clip, float t, const AnimationClip* under, float underT, float weight) {
  for (std::size_t i = 0; i < clip.tracks().size(); ++i) {
    Transform* joint = Joint(clip.tracks()[i].joint);
    if (!joint) continue;
    Quaternion pose = clip.Sample(i, t);
    if (under && weight < 1.0f) {
      // The fading clip's rotation of the same joint, or the rest pose when it has none.
      Quaternion from = IdentityRotation();
      const auto& tracks = under->tracks();
      for (std::size_t j = 0; j < tracks.size(); ++j) {
        if (tracks[j].joint == clip.tracks()[i].joint) from = under->Sample(j, underT);
      }
      // Weight is the current clip's share: at 0.25 the joint has turned a quarter of the way from
      // the fading pose.
      pose = glm::slerp(from, pose, weight);
    }
    joint->setLocalRotation(pose);
  }
  if (Transform* root = Joint(rootJoint)) {
    // The rest position is taken once, before the first lift is written. Reading it every frame
    // would add each lift on top of the last and the figure would drift.
    if (!rootRestKnown_) {
      rootRest_ = root->localPosition();
      rootRestKnown_ = true;
    }
    float lift = clip.RootLift(t);
    // Linear mix of both heights: fading 0.4, current 0 and weight 0.25 give 0.4 + (0 - 0.4) *
    // 0.25 = 0.3.
    if (under && weight < 1.0f) lift = under->RootLift(underT) + (lift - under->RootLift(underT)) * weight;
    root->setLocalPosition(rootRest_ + Vector3(0.0f, lift, 0.0f));
  }
}

}  // namespace ll
