/*
 * Each helper checks its target before using it, so an empty handle, a window without an Animator
 * or a scene without a sound manager turns the call into a no-op.
 */
#include "game/ui/WindowSteps.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"

namespace ll::game {

bool IsShown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void FireTrigger(const Ref<Animator>& animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

// The window itself must exist, being a reference; only its Animator may be absent.
void FireTrigger(GameObject& window, const char* trigger) {
  if (Animator* animator = window.GetComponent<Animator>()) animator->SetTrigger(trigger);
}

void PlayButtonClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayButtonPressedSound();
}

}  // namespace ll::game
