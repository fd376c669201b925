#pragma once
#include <optional>

#include "engine/core/Component.h"

namespace ll::game {

class Enemy;
class PlayerScript;

// A trigger volume on the course that asks a racer for a move (hurdle jump, slide, vault, a
// boosted jump) and adds a small speed bonus that lasts until the racer's movement values are
// reset. For the runner it also plays the boost sound, pulses the phone and feeds the speed effects.
class Obstacles : public Behaviour {
 public:
  enum class ObstaclesTypes : int { JumpOver = 0, GoUnder = 1, Booster = 2, SideBooster = 3, Vaultable = 4 };

  Ref<PlayerScript> player;                                 // the scene's runner, looked up at scene start
  ObstaclesTypes obstaclesType = ObstaclesTypes::JumpOver;  // what it asks of a racer (scene-set)

  // The kind a number names; empty for a number no kind has.
  static std::optional<ObstaclesTypes> TypeFromNumber(int number);

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool IsBooster() const;
  void RunnerEntered(PlayerScript& runner);
  void RivalEntered(Enemy& rival);
  void StartRunnerMove(PlayerScript& runner);
};

}  // namespace ll::game
