#include "game/course/EdgeWall.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {

void EdgeWall::Start() { player = FindObjectOfType<PlayerScript>(); }

// Any way out starts the jump, also in mid-air; the racer's own jump gate stops a second one.
void EdgeWall::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Player")) {
    if (player) StartCoroutine(player->Jump());
  } else if (other.CompareTag("Enemy")) {
    if (Enemy* rival = other.gameObject().GetComponent<Enemy>()) StartCoroutine(rival->Jump());
  }
}

}  // namespace ll::game
