/*
 * Turns the network's answer to a load request into a `RewardedAd`, or passes on the reason there
 * is none; shows go back through the base class.
 */
#include "engine/platform/RewardedAd.h"

#include "engine/platform/LocalAdNetwork.h"

namespace ll::ads {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
  LocalAdNetwork::Current().RequestFullScreenAd(
      AdFormat::Rewarded, adUnitId,
      [adUnitId, onLoaded = std::move(onLoaded)](AdId id, std::optional<LoadAdError> error) {
        if (error) {
          if (onLoaded) onLoaded(nullptr, std::move(error));
          return;
        }
        std::shared_ptr<RewardedAd> ad(new RewardedAd(id, adUnitId));
        // The network takes only a weak pointer, so the ad lives as long as the callback's
        // receiver keeps it; with no callback it ends with this lambda.
        LocalAdNetwork::Current().AttachFullScreenAd(id, ad);
        if (onLoaded) onLoaded(std::move(ad), std::nullopt);
      });
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
  // The network tells "no reward callback" apart from an empty one only by emptiness.
  if (!onUserEarnedReward) onUserEarnedReward = [](const Reward&) {};
  ShowWithReward(std::move(onUserEarnedReward));
}

}  // namespace ll::ads
