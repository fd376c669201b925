/*
 * Passes each request to the ad network under this ad's id. With no engine or network left,
 * CanShowAd answers false and the other calls do nothing.
 */
#include "engine/platform/FullScreenAd.h"

#include "engine/platform/LocalAdNetwork.h"

namespace ll::ads {

bool FullScreenAd::CanShowAd() const {
  const LocalAdNetwork* network = LocalAdNetwork::Find();
  return network && network->CanShow(id_);
}

void FullScreenAd::Destroy() {
  if (LocalAdNetwork* network = LocalAdNetwork::Find()) network->DestroyAd(id_);
}

void FullScreenAd::ShowWithReward(std::function<void(const Reward&)> onReward) {
  if (LocalAdNetwork* network = LocalAdNetwork::Find()) network->Show(id_, std::move(onReward));
}

}  // namespace ll::ads
