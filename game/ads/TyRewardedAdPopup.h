#pragma once
#include "engine/core/Component.h"

namespace ll::game {

// The thank-you pop-up after a rewarded ad, on the pop-up's own object.
class TyRewardedAdPopup : public Behaviour {
 public:
  void ClosePopup();
};

}  // namespace ll::game
