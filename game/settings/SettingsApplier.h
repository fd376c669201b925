#pragma once
#include "engine/core/Component.h"

namespace ll::game {

// Gives the player's switches to the mixer and the haptics when its scene is made, at once: the
// scene's first sound must not be heard gliding down from full. The first scene of a run is also
// where the settings file is read.
class SettingsApplier : public Behaviour {
 public:
  void Awake() override;
};

}  // namespace ll::game
