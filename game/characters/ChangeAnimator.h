#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ll {
class Animator;
class AnimatorController;
class Image;
class Text;
class TrailRenderer;
}  // namespace ll

namespace ll::game {

// On every character figure: its hand trails, its menu animation and, in the roster, its lock
// icon, unlocked banner and price.
class ChangeAnimator : public Behaviour {
 public:
  std::shared_ptr<const AnimatorController> mainMenuAnimator;  // the menu's controller (scene-set)
  int animationID = 0;                                         // the menu controller's "AnimationID" (scene-set)
  Ref<Image> locker;                                           // lock icon of the roster entry
  Ref<TrailRenderer> leftHandTrail, rightHandTrail;
  Ref<GameObject> material;  // the child named "body"; refreshed at every lock change
  int costToUnlock = 0;      // coins
  Ref<GameObject> unlockedBanner;
  Ref<Text> textCost;  // optional price label

  void Start() override;
  Routine EnableTrails();
  void LockThisCharacter();
  void UnlockThisCharacter();
  void AlreadyUnlocked() { UnlockThisCharacter(); }
  int GetCostToUnlock() const { return costToUnlock; }

 private:
  void ShowLockState(bool locked);
  void SetTrails(bool on);
  Ref<Animator> currentAnimator;
};

}  // namespace ll::game
