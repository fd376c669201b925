#pragma once
#include <functional>
#include <string>

#include "engine/platform/AdTypes.h"

namespace ll::ads {

// What interstitial and rewarded ads share: one show, then it is used up. Handlers run on the
// main thread, from a later frame than the call that caused them.
//
// Drop an ad without `Destroy()` and the network still counts it live: that is a leak, and
// `LocalAdNetwork::liveAdCount()` shows it.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // True while loaded, not yet shown and not destroyed.
  bool CanShowAd() const;
  // Frees the ad: it will never show and none of its handlers will run again.
  void Destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  AdId id() const { return id_; }

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

 protected:
  FullScreenAd(AdId id, std::string adUnitId) : id_(id), adUnitId_(std::move(adUnitId)) {}
  void ShowWithReward(std::function<void(const Reward&)> onReward);

 private:
  AdId id_;
  std::string adUnitId_;
};

}  // namespace ll::ads
