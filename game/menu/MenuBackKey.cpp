#include "game/menu/MenuBackKey.h"

#include "engine/animation/Animator.h"
#include "engine/core/FieldWiring.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/ads/MoreCoinsPopup.h"
#include "game/ads/TyRewardedAdPopup.h"
#include "game/menu/MainMenu.h"
#include "game/menu/QuitQuestion.h"
#include "game/settings/SettingsWindow.h"
#include "game/ui/WindowSteps.h"

namespace ll::game {

void MenuBackKey::Start() {
  ReportUnwiredFields(*this, "MenuBackKey", {LL_WIRED_FIELD(menu), LL_WIRED_FIELD(quitQuestion)});
}

void MenuBackKey::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape) || !menu) return;
  if (!CloseTopWindow() && quitQuestion) quitQuestion->Open();
}

// What the back key closes before it asks to quit: a question or pop-up over the menu, then the
// character window. False when the main window is all there is.
bool MenuBackKey::CloseTopWindow() {
  MainMenu& m = *menu;
  if (quitQuestion && quitQuestion->isOpen()) {
    quitQuestion->Stay();
  } else if (IsShown(m.resetQuestion)) {
    m.CancelReplayTraining();
  } else if (IsShown(m.privacyPopUp)) {
    m.ClosePrivacyPopUp();
  } else if (m.settingsWindow && m.settingsWindow->isOpen()) {
    m.settingsWindow->Close();
  } else if (IsShown(m.acknowledgementGameObject)) {
    m.ToggleAcknowledgement();
  } else if (IsShown(m.popUpMessage) || IsShown(m.popUpMessage2)) {
    m.PopUpClose();
  } else if (IsShown(m.popupMoreCoins) || IsShown(m.popupTyForWatchingAd)) {
    CloseAdPopUps();
  } else if (CharacterWindowOpen()) {
    m.GoBackToMainMenu();
  } else {
    return false;
  }
  return true;
}

// Through the pop-ups' own close buttons' handlers, as a finger on them would.
void MenuBackKey::CloseAdPopUps() {
  if (IsShown(menu->popupMoreCoins)) {
    if (auto* offer = menu->popupMoreCoins->GetComponent<MoreCoinsPopup>()) offer->CloseButton();
  }
  if (IsShown(menu->popupTyForWatchingAd)) {
    if (auto* thanks = menu->popupTyForWatchingAd->GetComponent<TyRewardedAdPopup>()) thanks->ClosePopup();
  }
}

// The character window counts as open from the moment it starts to slide in.
bool MenuBackKey::CharacterWindowOpen() const {
  const Ref<Animator>& window = menu->CharacterSelectionWindow;
  return window && (window->IsInState("On") || window->IsInState("MovingIn"));
}

}  // namespace ll::game
