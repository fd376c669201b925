#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AdTypes.h"
#include "game/ads/FullScreenAdPause.h"

namespace ll::ads {
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace ll::ads

namespace ll::game {

// The game's one ad service: a banner at the bottom of the screen for the whole run, interstitials
// between screens and rewarded ads that the player watches for coins. The first one created
// registers itself and outlives every scene; a later one removes itself at once. It keeps at most
// one interstitial and one rewarded ad loaded in advance and asks for the next one when the last
// was closed or found not ready. While an interstitial or rewarded ad is on screen the game holds
// still (see FullScreenAdPause). Every event goes to the log in fixed wording.
class AdMobManager : public Behaviour {
 public:
  // The live one of this thread's game: handles resolve per thread (see ObjectRegistry).
  static inline constinit thread_local Ref<AdMobManager> Instance;

  AdMobManager();
  ~AdMobManager() override;

  std::string bannerAdUnitId;                           // the banner's ad unit, a setting of the build
  std::string interestitialAdUnitId;                    // the interstitial's ad unit, a setting of the build
  std::string rewardedAdUnitId;                         // the rewarded ad's ad unit, a setting of the build
  std::unique_ptr<ads::BannerView> bannerView;          // created once the SDK is up; kept for the whole run
  std::shared_ptr<ads::InterstitialAd> interstitialAd;  // loaded in advance, or null
  std::shared_ptr<ads::RewardedAd> rewardedAd;          // loaded in advance, or null

  void Awake() override;
  void Start() override;

  void LoadBannerAd();
  // Frees the held interstitial and asks the network for a new one.
  void LoadInterstitialAd();
  // Shows the held interstitial, or logs that none is ready and asks for one; never waits.
  void ShowInterstialAd();
  // Frees the held rewarded ad and asks the network for a new one.
  void LoadRewardedAd();
  // Shows the held rewarded ad, or asks for one and logs that none is ready; never waits.
  void ShowRewardedAd();

  bool registered() const { return registered_; }
  // An interstitial or rewarded ad covers the screen and the game's time stands.
  bool holdsGameForAd() const { return adPause_.covered(); }

 protected:
  void OnDestroy() override;

 private:
  void OnInterstitialLoaded(std::shared_ptr<ads::InterstitialAd> ad, const std::optional<ads::LoadAdError>& error);
  void OnInterstitialClosed(const std::shared_ptr<ads::InterstitialAd>& closed);
  void OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad, const std::optional<ads::LoadAdError>& error);
  void OnRewardedClosed(const std::shared_ptr<ads::RewardedAd>& closed);
  // Lets the game run again once neither full-screen ad is on screen.
  void ReleaseGameWhenNoAdOnScreen();

  bool registered_ = false;
  bool bannerAnswered_ = false;  // the banner's load has answered, loaded or failed
  // The full-screen ad on screen now, kept (and not freed) until its closed notification even
  // when a newer load takes its place in `interstitialAd` / `rewardedAd`: freeing it would cut
  // the player's ad short, and with a rewarded ad lose the reward.
  std::shared_ptr<ads::InterstitialAd> interstitialOnScreen_;
  std::shared_ptr<ads::RewardedAd> rewardedOnScreen_;
  FullScreenAdPause adPause_;
};

}  // namespace ll::game
