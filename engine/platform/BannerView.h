#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/AdTypes.h"

namespace ll::ads {

// A banner at a fixed place on the screen. It shows by itself once loaded, until hidden or
// destroyed. Keep it in one place (it is neither copied nor moved); handlers run on the main
// thread on a later frame. Dropping it without `Destroy()` leaves it on screen, like a real SDK.
class BannerView {
 public:
  BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;

 private:
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  // The network touches this view only while this token lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  AdId id_ = 0;
};

}  // namespace ll::ads
