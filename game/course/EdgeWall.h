#pragma once
#include "engine/core/Component.h"

namespace ll::game {

class PlayerScript;

// A volume at the edge of a platform: a racer leaving it takes off with an automatic jump. The
// jump is hosted here, so switching the edge wall off ends it.
class EdgeWall : public Behaviour {
 public:
  void Start() override;
  void OnTriggerExit(Collider& other) override;

 private:
  Ref<PlayerScript> player;
};

}  // namespace ll::game
