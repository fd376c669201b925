#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace ll::game {

class Enemy;
class PlayerScript;
class Racer;

// The volume beneath the course. A racer falling into it goes back to its last checkpoint and
// loses the boosts it collected; one that falls before its first checkpoint goes back to where
// it stood when the scene started.
class Ground : public Behaviour {
 public:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  struct StartPoint {
    Ref<Racer> racer;
    Vector3 position;  // world, where the racer waited for the start
  };
  // Position only: the body keeps its velocity and the racer its orientation.
  void ReturnToRespawnPoint(Racer& racer) const;
  void RememberStartPoints();

  Ref<PlayerScript> player;
  Ref<Enemy> enemy;  // the rival that fell in last
  std::vector<StartPoint> startPoints;
};

}  // namespace ll::game
