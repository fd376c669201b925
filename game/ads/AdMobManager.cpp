#include "game/ads/AdMobManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <type_traits>

#include "BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/MobileAds.h"
#include "engine/platform/RewardedAd.h"
#include "game/ads/RewardedCoins.h"
#include "game/ads/Rewards.h"

namespace ll::game {
namespace {

constexpr const char* kRewardsObjectName = "Rewards";
// Where a double's default text switches to the exponent form: from 1E+15 up and from 1E-05 down.
constexpr int kLargestPlainExponent = 14;
constexpr int kSmallestPlainExponent = -4;

// The fewest significant digits that read back to the same double, in exponent form. The same
// text as std::to_chars' shortest scientific form, which the browser build's library lacks.
std::string ShortestScientific(double value) {
  char buffer[64];
  for (int decimals = 0; decimals < 16; ++decimals) {
    std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
    if (std::strtod(buffer, nullptr) == value) return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.16e", value);  // 17 significant digits: always exact
  return buffer;
}

// A double as the ad network's own scripts print it by default: the shortest digits that read
// back to the same value, plain ("10", "2.5", "0.0001") or with an exponent ("1E+15", "1E-05").
std::string DefaultDoubleText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0 ? "Infinity" : "-Infinity";
  const std::string scientific = ShortestScientific(value);  // "-2.5e+00"
  const bool negative = scientific.front() == '-';
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + e + 1);

  std::string text = negative ? "-" : "";
  if (exponent > kLargestPlainExponent || exponent < kSmallestPlainExponent) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    const std::string power = std::to_string(std::abs(exponent));
    text += std::string(exponent < 0 ? "E-" : "E+") + (power.size() < 2 ? "0" : "") + power;
  } else if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return text;
}

// The network hands its notifications over while the engine walks its systems at the start of
// a frame, and a handler that switches on a pop-up may create a system (its animator's) under
// that walk. Each handler therefore runs from the engine's main-thread queue, later in the same
// frame, with its own copies of what the notification carried.
template <class... Args>
std::function<void(Args...)> OnMainQueue(std::function<void(std::type_identity_t<Args>...)> handler) {
  return [handler = std::move(handler)](Args... args) {
    Engine::Current().Post([handler, ... copies = std::decay_t<Args>(args)] { handler(copies...); });
  };
}

// The service a handler belongs to, or null once it is gone or on its way out.
AdMobManager* Live(const Ref<AdMobManager>& service) {
  AdMobManager* live = service.get();
  return live && !live->isDestroyRequested() && !live->gameObject().isDestroyRequested() ? live : nullptr;
}

// The player earned a reward: the main menu counts it, whatever amount the network reports. The
// grant needs nothing of the service's own state.
void GrantRewardFromAd(const ads::Reward& reward) {
  Log::Info("User earned reward: " + DefaultDoubleText(reward.Amount) + " " + reward.Type);
  GameObject* object = GameObject::Find(kRewardsObjectName);
  Rewards* rewards = object ? object->GetComponent<Rewards>() : nullptr;
  if (rewards) {
    rewards->GiveRewardFromAd();
  } else {
    AddRewardedCoinsToSavedGold();  // no menu in this scene: the coins are still the player's
  }
}

// Lets go of the held ad. The one on screen is freed by its closed notification instead.
template <class Ad>
void ReleaseHeld(std::shared_ptr<Ad>& held, const std::shared_ptr<Ad>& onScreen) {
  if (!held) return;
  if (held != onScreen) held->Destroy();
  held.reset();
}

// The ad on screen ended without a close (its show failed). One that is still held stays for the
// next show attempt to free; one that a newer load replaced has nobody left and is freed now.
template <class Ad>
void LeaveScreen(std::shared_ptr<Ad>& onScreen, const std::shared_ptr<Ad>& ad, const std::shared_ptr<Ad>& held) {
  if (!ad || onScreen != ad) return;
  onScreen.reset();
  if (ad != held) ad->Destroy();
}

}  // namespace

AdMobManager::AdMobManager()
    : bannerAdUnitId(build_settings::kBannerAdUnitId),
      interestitialAdUnitId(build_settings::kInterstitialAdUnitId),
      rewardedAdUnitId(build_settings::kRewardedAdUnitId) {}

AdMobManager::~AdMobManager() = default;

void AdMobManager::Awake() {
  if (Live(Instance) && Instance.get() != this) {
    // The service of an earlier scene lives on; this copy must not start a second SDK or banner.
    Object::Destroy(gameObject());
    return;
  }
  Instance = *this;
  registered_ = true;
  GameObject::DontDestroyOnLoad(gameObject());
}

void AdMobManager::Start() {
  if (!registered_) return;
  ads::MobileAds::Initialize(OnMainQueue<const ads::InitializationStatus&>(
      [self = Ref<AdMobManager>(*this)](const ads::InitializationStatus&) {
        AdMobManager* live = Live(self);
        if (!live) return;
        Log::Info("Admob SDK Initilized");
        live->LoadBannerAd();
        live->LoadInterstitialAd();
        live->LoadRewardedAd();
      }));
}

void AdMobManager::OnDestroy() {
  if (!registered_) return;
  // Nothing of a service that is gone may stay on screen or stay loaded in the network.
  // A banner whose load is still under way is left to it: the network cannot take it back then.
  if (bannerView && bannerAnswered_) bannerView->Destroy();
  for (const auto& ad : {interstitialAd, interstitialOnScreen_}) {
    if (ad) ad->Destroy();
  }
  for (const auto& ad : {rewardedAd, rewardedOnScreen_}) {
    if (ad) ad->Destroy();
  }
  // A freed ad sends no closed notification: the game must not stay held for it.
  adPause_.Uncover();
}

void AdMobManager::LoadBannerAd() {
  if (bannerView && bannerAnswered_) bannerView->Destroy();  // one banner on screen, never two
  bannerView = std::make_unique<ads::BannerView>(bannerAdUnitId, ads::AdSize::Banner, ads::AdPosition::Bottom);
  bannerAnswered_ = false;
  const Ref<AdMobManager> self(*this);
  // The view calls these only while it exists, and it exists only inside this service; they
  // touch no scene object, so they run where the network calls them.
  bannerView->OnBannerAdLoaded = [self] {
    self->bannerAnswered_ = true;
    Log::Info("Banner ad loaded.");
  };
  bannerView->OnBannerAdLoadFailed = [self](const ads::LoadAdError& error) {
    self->bannerAnswered_ = true;
    Log::Info("Banner ad failed to load: " + error.GetMessage());
  };
  bannerView->LoadAd(ads::AdRequest{});
}

void AdMobManager::LoadInterstitialAd() {
  ReleaseHeld(interstitialAd, interstitialOnScreen_);
  auto answer = [self = Ref<AdMobManager>(*this)](std::shared_ptr<ads::InterstitialAd> ad,
                                                  std::optional<ads::LoadAdError> error) {
    if (AdMobManager* live = Live(self)) {
      live->OnInterstitialLoaded(std::move(ad), error);
    } else if (ad) {
      ad->Destroy();  // the service is gone: nobody will ever show it
    }
  };
  ads::InterstitialAd::Load(
      interestitialAdUnitId, ads::AdRequest{},
      OnMainQueue<std::shared_ptr<ads::InterstitialAd>, std::optional<ads::LoadAdError>>(std::move(answer)));
}

void AdMobManager::OnInterstitialLoaded(std::shared_ptr<ads::InterstitialAd> ad,
                                        const std::optional<ads::LoadAdError>& error) {
  if (error || !ad) {
    if (ad) ad->Destroy();
    Log::Error("Interstitial ad failed to load: " + (error ? error->GetMessage() : std::string()));
    return;
  }
  // Two requests were under way: the later answer is kept and the earlier ad freed.
  ReleaseHeld(interstitialAd, interstitialOnScreen_);
  interstitialAd = ad;
  Log::Info("Interstitial ad loaded");

  const Ref<AdMobManager> self(*this);
  const std::weak_ptr<ads::InterstitialAd> weak = ad;
  ad->OnAdFullScreenContentClosed = OnMainQueue<>([self, weak] {
    const std::shared_ptr<ads::InterstitialAd> closed = weak.lock();
    if (AdMobManager* live = Live(self)) {
      live->OnInterstitialClosed(closed);
    } else if (closed) {
      closed->Destroy();
    }
  });
  ad->OnAdFullScreenContentFailed = OnMainQueue<const ads::AdError&>([self, weak](const ads::AdError& showError) {
    AdMobManager* live = Live(self);
    if (!live) return;
    Log::Info("Interstitial ad failed to show: " + showError.GetMessage());
    LeaveScreen(live->interstitialOnScreen_, weak.lock(), live->interstitialAd);
    live->ReleaseGameWhenNoAdOnScreen();
  });
}

void AdMobManager::OnInterstitialClosed(const std::shared_ptr<ads::InterstitialAd>& closed) {
  Log::Info("Interstitial ad closed");
  if (closed) {
    if (interstitialOnScreen_ == closed) interstitialOnScreen_.reset();
    closed->Destroy();
  }
  ReleaseGameWhenNoAdOnScreen();
  LoadInterstitialAd();
}

void AdMobManager::ShowInterstialAd() {
  if (interstitialAd && interstitialAd->CanShowAd()) {
    interstitialOnScreen_ = interstitialAd;
    // The ad covers the screen from this frame's picture on; a show that fails lets go again
    // with its failure notice, a frame later.
    adPause_.Cover();
    interstitialAd->Show();
    return;
  }
  Log::Info("Interstitial ad not ready");
  LoadInterstitialAd();
}

void AdMobManager::LoadRewardedAd() {
  ReleaseHeld(rewardedAd, rewardedOnScreen_);
  auto answer = [self = Ref<AdMobManager>(*this)](std::shared_ptr<ads::RewardedAd> ad,
                                                  std::optional<ads::LoadAdError> error) {
    if (AdMobManager* live = Live(self)) {
      live->OnRewardedLoaded(std::move(ad), error);
    } else if (ad) {
      ad->Destroy();
    }
  };
  ads::RewardedAd::Load(
      rewardedAdUnitId, ads::AdRequest{},
      OnMainQueue<std::shared_ptr<ads::RewardedAd>, std::optional<ads::LoadAdError>>(std::move(answer)));
}

void AdMobManager::OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad, const std::optional<ads::LoadAdError>& error) {
  if (error || !ad) {
    if (ad) ad->Destroy();
    Log::Error("Rewarded ad failed to load:" + (error ? error->GetMessage() : std::string()));
    return;
  }
  ReleaseHeld(rewardedAd, rewardedOnScreen_);
  rewardedAd = ad;
  Log::Info("Rewarded ad loaded.");

  const Ref<AdMobManager> self(*this);
  const std::weak_ptr<ads::RewardedAd> weak = ad;
  ad->OnAdFullScreenContentClosed = OnMainQueue<>([self, weak] {
    const std::shared_ptr<ads::RewardedAd> closed = weak.lock();
    if (AdMobManager* live = Live(self)) {
      live->OnRewardedClosed(closed);
    } else if (closed) {
      closed->Destroy();
    }
  });
  // A rewarded ad that cannot show is not reported; the next show attempt asks for a new one.
  ad->OnAdFullScreenContentFailed = OnMainQueue<const ads::AdError&>([self, weak](const ads::AdError&) {
    if (AdMobManager* live = Live(self)) {
      LeaveScreen(live->rewardedOnScreen_, weak.lock(), live->rewardedAd);
      live->ReleaseGameWhenNoAdOnScreen();
    }
  });
}

void AdMobManager::OnRewardedClosed(const std::shared_ptr<ads::RewardedAd>& closed) {
  if (closed) {
    if (rewardedOnScreen_ == closed) rewardedOnScreen_.reset();
    closed->Destroy();
  }
  ReleaseGameWhenNoAdOnScreen();
  LoadRewardedAd();
}

void AdMobManager::ReleaseGameWhenNoAdOnScreen() {
  if (!interstitialOnScreen_ && !rewardedOnScreen_) adPause_.Uncover();
}

void AdMobManager::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->CanShowAd()) {
    rewardedOnScreen_ = rewardedAd;
    adPause_.Cover();
    rewardedAd->Show(OnMainQueue<const ads::Reward&>(&GrantRewardFromAd));
    return;
  }
  LoadRewardedAd();
  Log::Info("Rewarded ad not ready");
}

}  // namespace ll::game
