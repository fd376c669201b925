/*
 * Hands the start-up callback to the running engine's `LocalAdNetwork`; no state is kept here.
 */
#include "engine/platform/MobileAds.h"

#include "engine/platform/LocalAdNetwork.h"

namespace ll::ads {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  LocalAdNetwork::Current().Initialize(std::move(onComplete));
}

}  // namespace ll::ads
