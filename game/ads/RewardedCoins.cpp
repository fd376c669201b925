#include "game/ads/RewardedCoins.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"

namespace ll::game {
namespace {
constexpr const char* kGoldKey = "Gold";
}

void AddRewardedCoinsToSavedGold() {
  // A balance near the top of the range stays at the top instead of wrapping to a debt.
  const std::int64_t sum = std::int64_t{PlayerPrefs::GetInt(kGoldKey)} + kRewardedAdCoins;
  const std::int64_t most = std::numeric_limits<std::int32_t>::max();
  PlayerPrefs::SetInt(kGoldKey, static_cast<std::int32_t>(std::min(sum, most)));
}

}  // namespace ll::game
