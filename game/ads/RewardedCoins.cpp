/*
 * Reads the saved gold, has BalanceAfter work out the total with the fixed reward and stores it
 * under "Gold".
 */
#include "game/ads/RewardedCoins.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/SavedProgress.h"
#include "game/ui/CoinBalance.h"

namespace ll::game {
namespace {
constexpr const char* kGoldKey = "Gold";
}

void AddRewardedCoinsToSavedGold() {
  LoggedOnce savedGoldLog;
  PlayerPrefs::SetInt(kGoldKey, BalanceAfter(savedGoldLog(ReadSavedGold()), kRewardedAdCoins));
}

}  // namespace ll::game
