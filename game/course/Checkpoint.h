#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace ll::game {

class PlayerScript;

// A volume on the course that becomes the respawn point of every racer passing it; a rival
// passing it also draws the platform it steers for next.
class Checkpoint : public Behaviour {
 public:
  std::vector<Ref<GameObject>> correspondingPlatform;  // platforms a rival may head for; may be empty

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Ref<PlayerScript> player;
};

}  // namespace ll::game
