/*
 * Turns a collider entering an obstacle's trigger into a speed bonus and a move for a racer.
 * OnTriggerEnter splits by tag: the runner gets effects, then the capped bonus, then the move,
 * while a rival goes through one switch that handles bonus and move by obstacle type. Bonuses are
 * added straight onto the racer's own fields, so they pile up from obstacle to obstacle and
 * nothing here takes them back.
 */
#include "game/course/Obstacles.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundManager.h"
#include "game/course/AndroidManager.h"
#include "game/course/ObstacleBonuses.h"
#include "game/course/ObstacleKinds.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

using boost::Bonus;

// Serves runner and rival alike, since both have these fields; without an animator the other two
// additions still count.
void Apply(Racer& racer, const Bonus& bonus) {
  racer.forwardMoveSpeed += bonus.forward;
  racer.jumpStrength += bonus.jump;
  if (racer.playerAnimator) racer.playerAnimator->speed += bonus.playback;
}

// Without a GameManager the race counts as running, so bonuses are still given.
bool RacePaused() { return GameManager::Instance && GameManager::Instance->gamePaused; }

}  // namespace

// A negative number has to be turned away before the cast to size_t, which would make -1 a huge
// index.
std::optional<Obstacles::ObstaclesTypes> Obstacles::TypeFromNumber(int number) {
  if (number < 0 || number >= static_cast<int>(kObstacleKinds.size())) return std::nullopt;
  return kObstacleKinds[static_cast<std::size_t>(number)].type;
}

// Decides only the boost count; the booster's larger bonuses test obstaclesType itself.
bool Obstacles::IsBooster() const { return ObstacleKindOf(obstaclesType).booster; }

void Obstacles::Start() { player = FindObjectOfType<PlayerScript>(); }

void Obstacles::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) {
    // Whichever runner collider touched, the bonus goes to the runner found at scene start.
    if (player) RunnerEntered(*player);
  } else if (other.CompareTag("Enemy")) {
    if (Enemy* rival = other.gameObject().GetComponent<Enemy>()) RivalEntered(*rival);
  }
}

void Obstacles::RunnerEntered(PlayerScript& runner) {
  if (SoundManager::Instance) SoundManager::Instance->PlayBoostSound();
  AndroidManager::HapticFeedback();  // a phone without feedback changes nothing here
  if (runner.speedEffect && !runner.speedEffect->isPlaying()) runner.speedEffect->Play();
  if (runner.speedUpEffect) runner.speedUpEffect->Play();
  // The speed is still the one from before this obstacle's bonus, so a bonus that reaches
  // kTrailSpeed shows the trail at the next obstacle at the earliest.
  if (runner.forwardMoveSpeed >= boost::kTrailSpeed && runner.trailEffect) runner.trailEffect->SetActive(true);
  if (runner.speedEffect) runner.speedEffect->main().maxParticles += boost::kSpeedLinesPerObstacle;

  // Tested once, before any increase: one booster may carry the runner past the cap.
  if (IsBooster() && !RacePaused()) ++runner.moves.boosts;
  // The cap is measured from the runner's default speed, and a runner exactly at it earns nothing.
  const bool earnsBonus =
      runner.forwardMoveSpeed < runner.defaultForwardMoveSpeed + boost::kRunnerSpeedCap && !RacePaused();
  if (earnsBonus) {
    Apply(runner, boost::kRunnerStandard);
    if (obstaclesType == ObstaclesTypes::Booster) {
      if (!runner.grounded) {
        Apply(runner, boost::kRunnerBoosterAirborne);
      } else if (runner.forwardMoveSpeed > runner.defaultForwardMoveSpeed + boost::kRunnerBoosterFastAbove) {
        // The speed compared for this case already includes the standard bonus added above.
        Apply(runner, boost::kRunnerBoosterFast);
      } else {
        Apply(runner, boost::kRunnerBoosterOtherwise);
      }
    }
  }
  // Runs whatever earnsBonus said: a runner at the cap, or in a paused race, still makes the move.
  StartRunnerMove(runner);
}

void Obstacles::StartRunnerMove(PlayerScript& runner) {
  switch (obstaclesType) {
    case ObstaclesTypes::JumpOver: StartCoroutine(runner.JumpOverObstacles()); break;
    case ObstaclesTypes::GoUnder: StartCoroutine(runner.PerformSlide()); break;
    case ObstaclesTypes::Booster: StartCoroutine(runner.Jump()); break;
    case ObstaclesTypes::SideBooster: break;
    case ObstaclesTypes::Vaultable: StartCoroutine(runner.Vault()); break;
  }
}

// Rivals have no speed cap; while paused only the booster's push and the vault still act.
void Obstacles::RivalEntered(Enemy& rival) {
  const bool paused = RacePaused();
  if (IsBooster() && !paused) ++rival.moves.boosts;
  switch (obstaclesType) {
    case ObstaclesTypes::JumpOver:
      if (paused) return;
      // The same additions as Apply, split so that speed and jump strength are raised before the
      // move starts and playback after it.
      rival.forwardMoveSpeed += boost::kRivalStandard.forward;
      rival.jumpStrength += boost::kRivalStandard.jump;
      StartCoroutine(rival.JumpOverObstacles());
      if (rival.playerAnimator) rival.playerAnimator->speed += boost::kRivalStandard.playback;
      return;
    case ObstaclesTypes::GoUnder:
      if (paused) return;
      rival.forwardMoveSpeed += boost::kRivalStandard.forward;
      rival.jumpStrength += boost::kRivalStandard.jump;
      StartCoroutine(rival.PerformSlide());
      if (rival.playerAnimator) rival.playerAnimator->speed += boost::kRivalStandard.playback;
      return;
    case ObstaclesTypes::Booster:
      rival.forwardMoveSpeed += boost::kRivalBoosterForward;
      if (!paused && !rival.grounded) Apply(rival, boost::kRivalBoosterAirborne);
      StartCoroutine(rival.Jump());
      return;
    case ObstaclesTypes::SideBooster:
      if (!paused) Apply(rival, boost::kRivalStandard);
      return;
    case ObstaclesTypes::Vaultable:
      if (!paused) Apply(rival, boost::kRivalStandard);
      StartCoroutine(rival.Vault());
      return;
  }
}

}  // namespace ll::game
