/*
 * Puts an ad's coins into the save through a short-lived SavedBalance.
 */
#include "game/ads/RewardedCoins.h"

#include "game/progress/SavedBalance.h"

namespace ll::game {

// Each call adds another 500, so call once per reward.
void AddRewardedCoinsToSavedGold() { SavedBalance().AddToBalance(kRewardedAdCoins); }

}  // namespace ll::game
