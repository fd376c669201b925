#include "game/rivals/RivalPacer.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {

void RivalPacer::FixedUpdate() {
  if (!rival) return;
  const GameManager* race = GameManager::Instance.get();
  if (!race || !race->gameStarted || race->gameEnded) return;
  if (!released_) {
    HoldAtTheStart();
    return;
  }
  // The rival's own step has carried it forward by its speed; a leader gives part of it back.
  const float easing = Easing();
  if (easing > 0.0f && rival->runsForward()) {
    rival->transform().Translate(kForward * (-easing * rival->forwardMoveSpeed * Time::deltaTime()));
  }
}

void RivalPacer::HoldAtTheStart() {
  if (startedAt_ < 0.0) startedAt_ = Time::time();
  const bool waiting = Time::time() - startedAt_ < static_cast<double>(startDelay);
  if (GameManager::Instance->gamePaused) return;  // the pause holds everyone; resume lets the delay run on
  // The pacer comes after the rival on its object, so in the step of the signal the rival has
  // already run: that step is taken back.
  if (waiting && rival->runsForward())
    rival->transform().Translate(kForward * (-rival->forwardMoveSpeed * Time::deltaTime()));
  rival->canMove = !waiting;
  if (rival->playerAnimator) rival->playerAnimator->SetBool("CanRun", !waiting);
  released_ = !waiting;
}

float RivalPacer::Easing() const {
  if (!rival || !runner || easeFull <= easeFrom) return 0.0f;
  const float lead = rival->transform().position().z - runner->transform().position().z;
  const float share = std::clamp((lead - easeFrom) / (easeFull - easeFrom), 0.0f, 1.0f);
  return mostEasing * share;
}

}  // namespace ll::game
