#pragma once
#include "engine/core/Component.h"

namespace ll::game {

// Gives the light on its object the level's brightness, which the race manager holds.
class LightSettings : public Behaviour {
 public:
  void Start() override;
};

}  // namespace ll::game
