/*
 * Forwards each banner call to the ad network by id; what the banner shows is recorded there, not
 * here. Construction may create the network, while later calls only look for an existing one, so a
 * view that outlives its engine does nothing.
 */
#include "engine/platform/BannerView.h"

#include "engine/platform/LocalAdNetwork.h"

namespace ll::ads {

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : adUnitId_(adUnitId), size_(size), position_(position) {
  id_ = LocalAdNetwork::Current().CreateBanner(adUnitId_, size_, position_, alive_, this);
}

void BannerView::LoadAd(const AdRequest&) {
  if (LocalAdNetwork* network = LocalAdNetwork::Find()) network->LoadBanner(id_);
}

void BannerView::Show() {
  if (LocalAdNetwork* network = LocalAdNetwork::Find()) network->SetBannerWanted(id_, true);
}

void BannerView::Hide() {
  if (LocalAdNetwork* network = LocalAdNetwork::Find()) network->SetBannerWanted(id_, false);
}

void BannerView::Destroy() {
  if (LocalAdNetwork* network = LocalAdNetwork::Find()) network->DestroyAd(id_);
}

}  // namespace ll::ads
