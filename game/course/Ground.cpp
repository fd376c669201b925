#include "game/course/Ground.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {

void Ground::Start() {
  player = FindObjectOfType<PlayerScript>();
  RememberStartPoints();
}

// Racers are held still until the race starts, so where they stand now is where they start.
void Ground::RememberStartPoints() {
  for (Racer* racer : gameObject().scene().FindObjectsOfType<Racer>(true)) {
    startPoints.push_back({racer, racer->transform().position()});
  }
}

void Ground::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) {
    if (!player) return;
    ++player->moves.falls;
    ReturnToRespawnPoint(*player);
    player->ResetMovementValues();
  } else if (other.CompareTag("Enemy")) {
    Enemy* rival = other.gameObject().GetComponent<Enemy>();
    if (!rival) return;
    enemy = rival;
    ++rival->moves.falls;
    rival->ResetMovementValues();
    ReturnToRespawnPoint(*rival);
  }
}

void Ground::ReturnToRespawnPoint(Racer& racer) const {
  if (racer.lastCheckpoint) {
    racer.transform().setPosition(racer.lastCheckpoint->transform().position());
    return;
  }
  for (const StartPoint& start : startPoints) {
    if (start.racer.get() == &racer) {
      racer.transform().setPosition(start.position);
      return;
    }
  }
  // A racer that joined after the scene started has no start point: it stays where it is.
}

}  // namespace ll::game
