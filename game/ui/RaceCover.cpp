/*
 * Combines the interface's open windows and a full-screen ad into one yes or no, looked up afresh
 * at each call; without a UIManager or an AdMobManager, that side counts as not covering.
 */
#include "game/ui/RaceCover.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdMobManager.h"
#include "game/settings/SettingsWindow.h"
#include "game/ui/UIManager.h"

namespace ll::game {
namespace {

bool Shown(const GameObject* window) { return window && window->activeInHierarchy(); }

}  // namespace

bool RaceWindowIsUp(const UIManager& ui) {
  // The end window is held as a component, so its object is taken only once the reference is known
  // to be set.
  return Shown(ui.endGameWindow ? &ui.endGameWindow->gameObject() : nullptr) || Shown(ui.pauseMenu.get()) ||
         Shown(ui.popUpMessageWindow.get()) || (ui.settingsWindow && ui.settingsWindow->isOpen());
}

bool SomethingCoversTheRace() {
  if (UIManager::Instance && RaceWindowIsUp(*UIManager::Instance)) return true;
  return AdMobManager::Instance && AdMobManager::Instance->holdsGameForAd();
}

}  // namespace ll::game
