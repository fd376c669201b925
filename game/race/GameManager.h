#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

namespace ll {
class ParticleSystem;
}

namespace ll::game {

class CameraControls;
class Enemy;
class PlayerScript;

// The race manager of a level scene: dresses the racers with character models, lets them run
// on start, freezes them for the pause menu and runs the end-of-race sequence.
class GameManager : public Behaviour {
 public:
  // The live one of this thread's game: handles resolve per thread (see ObjectRegistry).
  static inline constinit thread_local Ref<GameManager> Instance;

  Ref<PlayerScript> player;
  Ref<CameraControls> mainCamera;
  Ref<GameObject> allPlayersTransform;  // its direct children are the racers (scene-set)
  std::vector<Ref<Enemy>> enemies;
  Ref<ParticleSystem> main;  // the runner's speed lines, whose simulation speed decays after the end
  bool gameEnded = false;
  bool gameStarted = false;
  std::vector<Prefab> availableModels;  // the seventeen character models, in roster order
  Ref<GameObject> spawnedModel;
  std::vector<float> enemiesAnimatorSpeed;  // playback speeds saved by a pause, one per rival
  float playerAnimatorSpeed = 0.0f;
  bool gamePaused = false;
  float lightAmount = 1.0f;  // light intensity of the level

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartGame();
  void PauseGame();
  void ResumeGame();
  void EndGame();
  Routine StopPlayer();
  float GetLightAmount() const { return lightAmount; }

 private:
  GameObject& DressRacer(GameObject& racer, const Prefab& model);
  int ChosenModelIndex() const;
};

}  // namespace ll::game
