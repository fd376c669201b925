#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AdTypes.h"
#include "engine/platform/FullScreenAd.h"

namespace ll::ads {

// A full-screen ad the player chooses to watch for a reward. The reward is earned only when the
// creative's countdown ran to its end.
class RewardedAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;

  // Answers on a later frame with the ad, or with no ad and the reason.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

  // `onUserEarnedReward` runs once the countdown is over, before the closed notification.
  void Show(std::function<void(const Reward&)> onUserEarnedReward);

 private:
  using FullScreenAd::FullScreenAd;
};

}  // namespace ll::ads
