#include "game/ads/Rewards.h"

#include "game/ads/RewardedCoins.h"
#include "game/menu/MainMenu.h"

namespace ll::game {

void Rewards::GiveRewardFromAd() {
  if (MainMenu* menu = menumanager.get()) {
    menu->GiveCoins();
  } else {
    AddRewardedCoinsToSavedGold();  // an earned reward is never lost with a menu that is gone
  }
}

}  // namespace ll::game
