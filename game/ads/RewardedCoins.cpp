#include "game/ads/RewardedCoins.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/ui/CoinBalance.h"

namespace ll::game {
namespace {
constexpr const char* kGoldKey = "Gold";
}

void AddRewardedCoinsToSavedGold() {
  PlayerPrefs::SetInt(kGoldKey, BalanceAfter(PlayerPrefs::GetInt(kGoldKey), kRewardedAdCoins));
}

}  // namespace ll::game
