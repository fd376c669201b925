#pragma once
#include <functional>

#include "engine/platform/AdTypes.h"

namespace ll::ads {

// The advertising SDK's entry point.
class MobileAds {
 public:
  // Starts the SDK; `onComplete` runs on the main thread on a later frame.
  static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
};

}  // namespace ll::ads
