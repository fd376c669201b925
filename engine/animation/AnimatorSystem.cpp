/*
 * Add and Remove decide which animators Advance can reach; of those, only the active ones receive
 * the frame's time step.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"

namespace ll {

void AnimatorSystem::Add(Animator& animator) { animators_.Add(animator); }
void AnimatorSystem::Remove(Animator& animator) { animators_.Remove(animator); }

void AnimatorSystem::Advance(float deltaTime) {
  animators_.ForEachActive([deltaTime](Animator& animator) { animator.Advance(deltaTime); });
}

}  // namespace ll
