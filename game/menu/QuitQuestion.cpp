#include "game/menu/QuitQuestion.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "game/ui/WindowSteps.h"

namespace ll::game {

bool QuitQuestion::isOpen() const { return IsShown(window); }

void QuitQuestion::Open() {
  if (!window) return;
  PlayButtonClick();
  StopAllCoroutines();  // a close still under way must not switch the reopened question off
  window->SetActive(true);
  FireTrigger(*window, "In");
}

void QuitQuestion::Stay() {
  PlayButtonClick();
  Close();
}

// The frame loop ends after this frame and closes the saved progress on the way out; on a phone,
// whose platform ends nothing, the question simply closes.
void QuitQuestion::Quit() {
  PlayButtonClick();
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
  SetShown(window, false);
}

}  // namespace ll::game
