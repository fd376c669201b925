/*
 * Runs a race from dressing the racers to the closing shot. Start puts models on the runner and on
 * the rivals found under the racers' parent, and holds them still until StartGame lets them go.
 * PauseGame and ResumeGame work as a pair over the same rival list, the first saving animator
 * speeds that the second puts back. EndGame builds on the pause: it freezes the field, starts a
 * delayed coroutine for the camera and confetti, and sets the flag that lets Update wind down the
 * camera smoothing and the speed lines.
 */
#include "game/race/GameManager.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldWiring.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/SoundManager.h"
#include "game/characters/ChangeAnimator.h"
#include "game/progress/SavedKeys.h"
#include "game/progress/SavedProgress.h"
#include "game/race/CameraControls.h"
#include "game/racers/Moves.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace ll::game {
namespace {

constexpr float kRacePlaybackSpeed = 1.2f;
constexpr float kModelScale = 0.4f;
constexpr float kCameraSmoothingDecay = 0.01f;  // of the way to 0 per frame after the end
constexpr float kSpeedLinesDecay = 0.005f;
constexpr float kEndSequenceDelay = 0.1f;  // s

constexpr RigidbodyConstraints kRunning = RigidbodyConstraints::FreezeRotation;
constexpr RigidbodyConstraints kFrozen = RigidbodyConstraints::FreezeAll;

void SetPlaybackSpeed(const Ref<Animator>& animator, float speed) {
  if (animator) animator->speed = speed;
}

// A racer without an animator reads as 0, which has no effect when restored, since
// SetPlaybackSpeed skips it too.
float PlaybackSpeed(const Ref<Animator>& animator) { return animator ? animator->speed : 0.0f; }

void SetConstraints(Component& racer, RigidbodyConstraints constraints) {
  if (auto* body = racer.GetComponent<Rigidbody>()) body->constraints = constraints;
}

}  // namespace

void GameManager::Awake() {
  if (!Instance) Instance = *this;
}

// Gives an index into availableModels for the saved choice. The result is in range only for a
// non-empty list, which Start checks before calling: with 6 models, a saved 5 is used as it is,
// while 6 or -1 logs a warning and gives the fallback.
int GameManager::ChosenModelIndex() const {
  const SavedInt chosen = ReadSavedInt(kChosenCharacterKey);
  const int count = static_cast<int>(availableModels.size());
  // The first-start character is itself checked against the list, which may be too short to hold
  // it.
  const int fallback = kFirstStartCharacter < count ? kFirstStartCharacter : 0;
  // Text read as a number would be 0, a character the player may never have unlocked.
  if (chosen.text) {
    Log::Warning("Saved character " + QuotedForLog(*chosen.text) + " is not a number; racing as " +
                 std::to_string(fallback));
    return fallback;
  }
  const int saved = chosen.number.value_or(0);
  if (saved >= 0 && saved < count) return saved;
  Log::Warning("Saved character " + std::to_string(saved) + " is not in the model list; racing as " +
               std::to_string(fallback));
  return fallback;
}

// The model becomes a child of the racer and so moves with it; its scale and rotation are relative
// to the racer.
GameObject& GameManager::DressRacer(GameObject& racer, const Prefab& model) {
  GameObject& instance = racer.scene().Instantiate(model, &racer.transform());
  instance.transform().setLocalScale(Vector3(kModelScale));
  instance.transform().setLocalRotation(IdentityRotation());
  return instance;
}

void GameManager::Start() {
  // The racers' parent is the one field the race's builder sets; the rest are found here or at the end.
  ReportUnwiredFields(*this, "GameManager", {LL_WIRED_FIELD(allPlayersTransform)});
  if (SoundManager::Instance) SoundManager::Instance->PlayerBGMusicTwo();
  player = FindObjectOfType<PlayerScript>();
  if (player && !availableModels.empty()) {
    player->canMove = false;
    GameObject& model = DressRacer(player->gameObject(), availableModels[ChosenModelIndex()]);
    spawnedModel = model;
    player->playerAnimator = model.GetComponent<Animator>();
    SetPlaybackSpeed(player->playerAnimator, kRacePlaybackSpeed);
    player->playerBody = model;
    if (auto* look = model.GetComponent<ChangeAnimator>()) StartCoroutine(look->EnableTrails());
  }
  if (!allPlayersTransform) return;
  for (Transform* child : allPlayersTransform->transform().children()) {
    auto* enemy = child->gameObject().GetComponent<Enemy>();
    if (!enemy) continue;
    enemies.push_back(*enemy);
    enemy->canMove = false;
    // Without models the rival is still in the list, so StartGame and the pause reach it all the
    // same.
    if (availableModels.empty()) continue;
    // Any character of the list, the runner's and other rivals' included: the runner's marker,
    // not its clothes, sets the player apart.
    const int pick = Random::Range(0, static_cast<int>(availableModels.size()));
    GameObject& model = DressRacer(enemy->gameObject(), availableModels[static_cast<std::size_t>(pick)]);
    enemy->playerBody = model;
    enemy->playerAnimator = model.GetComponent<Animator>();
    SetPlaybackSpeed(enemy->playerAnimator, kRacePlaybackSpeed);
  }
  // Every rival gets a pause slot, however short the scene made the list.
  if (enemiesAnimatorSpeed.size() < enemies.size()) enemiesAnimatorSpeed.resize(enemies.size(), kRacePlaybackSpeed);
}

void GameManager::StartGame() {
  // Works once: a later call during a pause would otherwise set canMove on racers whose bodies are
  // frozen.
  if (gameStarted) return;
  gameStarted = true;
  if (player) {
    player->canMove = true;
    if (player->playerAnimator) player->playerAnimator->SetBool(anim::kCanRun, true);
  }
  for (Ref<Enemy>& enemy : enemies) {
    if (!enemy) continue;
    enemy->canMove = true;
    if (enemy->playerAnimator) enemy->playerAnimator->SetBool(anim::kCanRun, true);
  }
}

void GameManager::PauseGame() {
  // A second pause keeps the speeds the first one saved (they are zero by now).
  const bool saveSpeeds = !gamePaused;
  gamePaused = true;
  if (saveSpeeds && player) playerAnimatorSpeed = PlaybackSpeed(player->playerAnimator);
  std::size_t slot = 0;
  for (Ref<Enemy>& enemy : enemies) {
    if (!enemy) continue;
    enemy->canMove = false;
    // The slot counts live rivals only, and ResumeGame counts the same way, so speeds match their
    // owners as long as the same rivals are live at both calls.
    if (saveSpeeds) enemiesAnimatorSpeed[slot] = PlaybackSpeed(enemy->playerAnimator);
    SetPlaybackSpeed(enemy->playerAnimator, 0.0f);
    SetConstraints(*enemy, kFrozen);
    ++slot;
  }
  if (player) {
    player->canMove = false;
    SetPlaybackSpeed(player->playerAnimator, 0.0f);
    SetConstraints(*player, kFrozen);
  }
}

void GameManager::ResumeGame() {
  std::size_t slot = 0;
  for (Ref<Enemy>& enemy : enemies) {
    if (!enemy) continue;
    enemy->canMove = true;
    SetPlaybackSpeed(enemy->playerAnimator, enemiesAnimatorSpeed[slot]);
    SetConstraints(*enemy, kRunning);
    ++slot;
  }
  if (player) {
    player->canMove = true;
    SetPlaybackSpeed(player->playerAnimator, playerAnimatorSpeed);
    SetConstraints(*player, kRunning);
  }
  // Once cleared, the next PauseGame saves fresh speeds; while it is set, a pause keeps the stored
  // ones.
  gamePaused = false;
}

void GameManager::EndGame() {
  if (SoundManager::Instance) SoundManager::Instance->PlayEndSound();
  player = FindObjectOfType<PlayerScript>();
  // Kept for Update, which slows this particle system down once the race has ended.
  if (player && player->speedEffect) main = player->speedEffect;
  mainCamera = FindObjectOfType<CameraControls>();
  // Freezes the racers at once, so nobody runs on during the short wait at the top of StopPlayer.
  PauseGame();
  StartCoroutine(StopPlayer());
  gameEnded = true;
  if (UIManager::Instance) UIManager::Instance->EnableEndWindowUI();
}

Routine GameManager::StopPlayer() {
  co_await WaitForSeconds{kEndSequenceDelay};
  if (mainCamera) {
    // CameraSwing follows this animator's state, so the trigger is what sets the camera circling.
    if (auto* cameraAnimator = mainCamera->GetComponent<Animator>()) cameraAnimator->SetTrigger("End Game");
  }
  if (!player) co_return;
  // Repeats part of the pause, so a ResumeGame during the wait does not leave the runner going.
  player->canMove = false;
  if (player->playerRigidbody) player->playerRigidbody->isKinematic = true;
  SetPlaybackSpeed(player->playerAnimator, 0.0f);
  if (player->confettiEffect) player->confettiEffect->Play();
  if (player->fallingConfetti) player->fallingConfetti->Play();
}

void GameManager::Update() {
  // The end shot settles frame by frame; while game time stands (a full-screen ad covers the
  // screen) it waits, so the player comes back to it where it was.
  if (!gameEnded || Time::deltaTime() <= 0.0f) return;
  if (mainCamera) {
    // Each frame keeps 99% of the value: 0.2 becomes 0.198, then 0.19602, and about half is left
    // after 69 frames. The step is per frame, not per second, so a higher frame rate settles
    // sooner.
    const float s = mainCamera->cameraSmoothing;
    mainCamera->cameraSmoothing = s + (0.0f - s) * kCameraSmoothingDecay;
  }
  if (main) {
    // Keeps 99.5% a frame, so the lines take about twice as long as the smoothing, some 138
    // frames, to drop to half speed.
    const float v = main->main().simulationSpeed;
    main->main().simulationSpeed = v + (0.0f - v) * kSpeedLinesDecay;
  }
}

}  // namespace ll::game
