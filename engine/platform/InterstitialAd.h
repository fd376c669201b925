#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AdTypes.h"
#include "engine/platform/FullScreenAd.h"

namespace ll::ads {

// A full-screen ad between screens. Loaded with `Load`, shown once, then destroyed by the game.
class InterstitialAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;

  // Answers on a later frame with the ad, or with no ad and the reason.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);

  void Show();

 private:
  using FullScreenAd::FullScreenAd;
};

}  // namespace ll::ads
