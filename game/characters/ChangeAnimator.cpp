#include "game/characters/ChangeAnimator.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/BuildIndices.h"
#include "game/racers/Moves.h"

namespace ll::game {

constexpr float kTrailDelay = 0.1f;  // s after the race manager starts the routine

void ChangeAnimator::SetTrails(bool on) {
  if (leftHandTrail) leftHandTrail->gameObject().SetActive(on);
  if (rightHandTrail) rightHandTrail->gameObject().SetActive(on);
}

void ChangeAnimator::Start() {
  SetTrails(false);
  currentAnimator = GetComponent<Animator>();
  if (textCost) textCost->text = "$" + std::to_string(costToUnlock);
  if (!currentAnimator) return;
  if (SceneManager::GetActiveScene().buildIndex() != kMainMenuBuildIndex) {
    currentAnimator->SetBool(anim::kNotMainMenu, true);
  } else {
    // Installing a controller starts it afresh; a figure made with the menu controller already
    // keeps the trigger ("Selected") that the menu set on it when it was put on display.
    if (mainMenuAnimator && currentAnimator->runtimeAnimatorController() != mainMenuAnimator) {
      currentAnimator->setRuntimeAnimatorController(mainMenuAnimator);
    }
    currentAnimator->SetInteger("AnimationID", animationID);
  }
}

Routine ChangeAnimator::EnableTrails() {
  co_await WaitForSeconds{kTrailDelay};
  SetTrails(true);
}

void ChangeAnimator::ShowLockState(bool locked) {
  Transform* body = transform().Find("body");
  material = body ? &body->gameObject() : nullptr;
  if (locker) locker->gameObject().SetActive(locked);
  if (unlockedBanner) unlockedBanner->SetActive(!locked);
}

void ChangeAnimator::LockThisCharacter() { ShowLockState(true); }
void ChangeAnimator::UnlockThisCharacter() { ShowLockState(false); }

}  // namespace ll::game
