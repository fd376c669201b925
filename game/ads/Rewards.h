#pragma once
#include "engine/core/Component.h"

namespace ll::game {

class MainMenu;

// The main menu's end of a watched rewarded ad, on the object named "Rewards": the ad service
// finds it by that name and the coins go to `menumanager`.
class Rewards : public Behaviour {
 public:
  Ref<MainMenu> menumanager;  // the menu whose coin balance a reward raises

  // Grants the rewarded coins through the menu, or straight into the saved balance when the
  // menu is gone.
  void GiveRewardFromAd();
};

}  // namespace ll::game
