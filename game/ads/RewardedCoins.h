#pragma once
#include <cstdint>

namespace ll::game {

// Coins one watched rewarded advertisement grants, whatever amount the ad network reports.
// The main menu's `coinsForRewardedAd` and the ad service's fallback both read this.
inline constexpr std::int32_t kRewardedAdCoins = 500;

// Adds the rewarded coins straight to the saved balance ("Gold"). For a reward earned while no
// main menu is there to count it: the coins are saved even if nobody shows them now.
void AddRewardedCoinsToSavedGold();

}  // namespace ll::game
