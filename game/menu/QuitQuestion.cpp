#include "game/menu/QuitQuestion.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "game/audio/SoundManager.h"

namespace ll::game {
namespace {

void PlayClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayButtonPressedSound();
}

void FireTrigger(GameObject& object, const char* trigger) {
  if (Animator* animator = object.GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

bool QuitQuestion::isOpen() const { return window && window->activeSelf(); }

void QuitQuestion::Open() {
  if (!window) return;
  PlayClick();
  StopAllCoroutines();  // a close still under way must not switch the reopened question off
  window->SetActive(true);
  FireTrigger(*window, "In");
}

void QuitQuestion::Stay() {
  PlayClick();
  Close();
}

// The frame loop ends after this frame and closes the saved progress on the way out; on a phone,
// whose platform ends nothing, the question simply closes.
void QuitQuestion::Quit() {
  PlayClick();
  Close();
  Application::Quit();
}

void QuitQuestion::Close() {
  if (!isOpen()) return;
  FireTrigger(*window, "Out");
  StartCoroutine(SwitchOffLater());
}

Routine QuitQuestion::SwitchOffLater() {
  co_await WaitForSeconds{kCloseDelay};
  if (window) window->SetActive(false);
}

}  // namespace ll::game
