#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/AdTypes.h"
#include "engine/platform/LocalAdNetworkSettings.h"

namespace ll::ads {

class BannerView;
class FullScreenAd;

// The full-screen ad on screen, for the ad overlay.
struct ShowingAd {
  AdId id = 0;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  float remainingSeconds = 0.0f;  // s of real time until the close button appears
  bool canClose = false;          // the countdown is over; `CloseShowingAd` will close it
};

// A loaded banner that is on screen, for the ad overlay.
struct VisibleBanner {
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  friend bool operator==(const VisibleBanner&, const VisibleBanner&) = default;
};

// Hears when what the network shows may have changed: a banner made, loaded, shown, hidden or
// destroyed; a full-screen ad shown or closed. A showing ad's countdown runs without it. Whatever
// puts the ads on screen listens this way, so the network needs to know nothing of the screen.
class AdShowListener {
 public:
  virtual void OnShownChanged() = 0;

 protected:
  ~AdShowListener() = default;
};

// Our own ad network, inside the game: it fills and refuses load requests, shows full-screen
// creatives with a countdown, and pays rewards; a listener (the interface's ad overlay) puts
// what it shows on screen. An engine-wide service; its answers are
// queued and handed over at the start of a later frame, on the main thread, never inside the
// call that asked, which is how a real SDK's notifications reach the game.
class LocalAdNetwork final : public EngineSystem {
 public:
  static constexpr const char* kNoFillMessage = "No fill.";
  static constexpr const char* kShowFailedMessage = "The ad could not be shown.";
  static constexpr const char* kAlreadyShownMessage = "The ad has already been shown.";
  static constexpr const char* kAnotherAdShowingMessage = "Another full-screen ad is already showing.";

  LocalAdNetwork();

  // The network of the running engine (created on first use).
  static LocalAdNetwork& Current();
  // Same, or null when no engine runs or none was created.
  static LocalAdNetwork* Find();

  // Out-of-range values are logged and replaced by the nearest sensible one. Reseeds the draws.
  void Configure(const LocalAdNetworkSettings& settings);
  const LocalAdNetworkSettings& settings() const { return settings_; }

  // Test hooks: the next load request fails with `message`; the next show fails with `message`.
  void FailNextLoad(std::string message);
  void FailNextShow(std::string message);

  // For whatever puts the ads on screen, and its close button.
  std::optional<ShowingAd> showingAd() const;
  std::vector<VisibleBanner> visibleBanners() const;
  // `listener` hears every change of those two until it expires, so it need not ask every frame.
  void Listen(std::weak_ptr<AdShowListener> listener);
  // The player pressed close; does nothing (false) before the countdown is over.
  bool CloseShowingAd();

  // Ads loaded and not destroyed, of every format.
  int liveAdCount() const;
  bool isInitialized() const { return initialized_; }

  void BeginFrame() override;

  // The SDK's side; game code uses `MobileAds`, `BannerView`, `InterstitialAd` and `RewardedAd`.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  // `answer` gets the new ad's id, or 0 and the reason.
  void RequestFullScreenAd(AdFormat format, const std::string& adUnitId,
                           std::function<void(AdId, std::optional<LoadAdError>)> answer);
  void AttachFullScreenAd(AdId id, std::weak_ptr<FullScreenAd> ad);
  bool CanShow(AdId id) const;
  void Show(AdId id, std::function<void(const Reward&)> onReward);
  // `alive` expires with the view; `view` is only touched while it has not.
  AdId CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position, std::weak_ptr<void> alive,
                    BannerView* view);
  void LoadBanner(AdId id);
  void SetBannerWanted(AdId id, bool visible);
  void DestroyAd(AdId id);

 private:
  enum class AdState { NotLoaded, Loaded, Showing, Used };
  struct AdRecord {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    AdState state = AdState::NotLoaded;
    std::weak_ptr<FullScreenAd> fullScreen;
    // Banners only.
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool wanted = true;  // not hidden by the game
    std::weak_ptr<void> bannerAlive;
    BannerView* banner = nullptr;
  };
  struct Showing {
    AdId id = 0;
    double remainingSeconds = 0.0;
    bool countdownOver = false;
    std::function<void(const Reward&)> onReward;
  };
  struct Notice {
    double dueAt = 0.0;       // s, on the engine's real clock
    std::uint64_t order = 0;  // ties keep the order they were sent in
    std::function<void()> deliver;
  };

  double Now() const;
  // Every `deliver` looks its ad up again: a destroyed ad sends nothing.
  void Send(double delaySeconds, std::function<void()> deliver);
  void DeliverDue();
  void AdvanceShowingAd(double seconds);
  void CloseShowing();
  std::optional<LoadAdError> DecideLoad(const std::string& adUnitId);
  std::optional<AdError> DecideShow(AdId id, const AdRecord& record);
  bool Draw(float chance);
  AdRecord* FindRecord(AdId id);
  const AdRecord* FindRecord(AdId id) const;
  void NotifyFullScreen(AdId id, std::function<void(FullScreenAd&)> call);
  // Runs `call` now if the banner view still exists.
  void CallBanner(AdId id, const std::function<void(BannerView&)>& call);
  void TellShownChanged();

  LocalAdNetworkSettings settings_;
  RandomStream random_;
  std::unordered_map<AdId, AdRecord> ads_;
  std::optional<Showing> showing_;
  std::vector<Notice> notices_;
  std::uint64_t nextNoticeOrder_ = 0;
  std::optional<std::string> nextLoadFailure_;
  std::optional<std::string> nextShowFailure_;
  bool initialized_ = false;
  std::vector<std::weak_ptr<AdShowListener>> listeners_;
};

}  // namespace ll::ads
