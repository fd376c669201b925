/*
 * Turns the network's answer to a load request into an ad object or an error for the game.
 */
#include "engine/platform/InterstitialAd.h"

#include "engine/platform/LocalAdNetwork.h"

namespace ll::ads {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
  LocalAdNetwork::Current().RequestFullScreenAd(
      AdFormat::Interstitial, adUnitId,
      [adUnitId, onLoaded = std::move(onLoaded)](AdId id, std::optional<LoadAdError> error) {
        if (error) {
          if (onLoaded) onLoaded(nullptr, std::move(error));
          return;
        }
        // The constructor is private, which rules out make_shared.
        std::shared_ptr<InterstitialAd> ad(new InterstitialAd(id, adUnitId));
        // Attached before the callback runs, so the ad can already receive notices if the callback
        // shows it.
        LocalAdNetwork::Current().AttachFullScreenAd(id, ad);
        if (onLoaded) onLoaded(std::move(ad), std::nullopt);
      });
}

void InterstitialAd::Show() { ShowWithReward(nullptr); }

}  // namespace ll::ads
