/*
 * Marks this object as the last checkpoint of a racer entering its trigger, telling racers apart
 * by tag; the runner comes from the lookup in Start, a rival from the collider itself.
 */
#include "game/course/Checkpoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {

void Checkpoint::Start() { player = FindObjectOfType<PlayerScript>(); }

void Checkpoint::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) {
    if (player) player->lastCheckpoint = gameObject();
    return;
  }
  // A checkpoint without platforms leaves a rival's target and respawn point as they were.
  if (!other.CompareTag("Enemy") || correspondingPlatform.empty()) return;
  Enemy* rival = other.gameObject().GetComponent<Enemy>();
  if (!rival) return;
  // The list is known to be non-empty here, and the pick must stay below its size: 0, 1 or 2 for
  // three platforms.
  const int pick = Random::Range(0, static_cast<int>(correspondingPlatform.size()));
  rival->nearestPlatform = correspondingPlatform[static_cast<std::size_t>(pick)];
  rival->lastCheckpoint = gameObject();
}

}  // namespace ll::game
