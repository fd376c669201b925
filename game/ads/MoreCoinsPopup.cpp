/*
 * Hands the request to the ad service, or logs an error when there is none, and deactivates the
 * pop-up's object either way.
 */
#include "game/ads/MoreCoinsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdMobManager.h"

namespace ll::game {

void MoreCoinsPopup::ShowRewardedAd() {
  if (AdMobManager::Instance) {
    AdMobManager::Instance->ShowRewardedAd();
  } else {
    Log::Error("More-coins pop-up: no ad service is running; no rewarded ad can show");
  }
  CloseButton();
}

void MoreCoinsPopup::CloseButton() { gameObject().SetActive(false); }

}  // namespace ll::game
