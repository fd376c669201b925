#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Engine.h"

namespace ll {

class Animator;

// Poses a figure's joints from the Animator on the same object: the clip of the current state's
// motion, blended with the clip of the state fading out; while the animator's speed is 0, the
// current clip's hold pose alone. Runs after LateUpdate through the pose system, only while
// frames are drawn (nobody sees a pose in a headless race).
class SkeletonPoser final : public Component {
 public:
  // Clips by the motion name of the controller's states; a state without a clip holds the pose.
  std::shared_ptr<const std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>> clips;
  std::string rootJoint = "Hips";  // the joint that rises with a clip's root lift

  // Applies the pose for the Animator's current state and blend.
  void Pose();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const AnimationClip* ClipOf(int state) const;
  Transform* Joint(const std::string& name);
  void Apply(const AnimationClip& clip, float t, const AnimationClip* under, float underT, float weight);

  std::unordered_map<std::string, Ref<GameObject>> joints_;  // resolved once; null when missing
  Vector3 rootRest_{0.0f};
  bool rootRestKnown_ = false;
};

// Poses every enabled figure once a frame, after the animators have advanced.
class PoseSystem final : public EngineSystem {
 public:
  void Advance(float deltaTime) override;
  int order() const override { return 12; }

 private:
  friend class SkeletonPoser;
  ComponentList<SkeletonPoser> posers_;
};

}  // namespace ll
