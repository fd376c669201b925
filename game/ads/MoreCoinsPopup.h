#pragma once
#include "engine/core/Component.h"

namespace ll::game {

// The main menu's offer of coins for a rewarded ad, on the pop-up's own object.
class MoreCoinsPopup : public Behaviour {
 public:
  // Asks the ad service to show its rewarded ad and closes at once, ready or not.
  void ShowRewardedAd();
  void CloseButton();
};

}  // namespace ll::game
