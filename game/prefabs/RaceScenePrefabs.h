#pragma once
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"
#include "game/prefabs/RacerTuning.h"

namespace ll::game {

class CameraControls;
class Enemy;
class GameManager;
class PlayerScript;
class SoundManager;

// The sound manager with its five sources: menu music, race music, end track, click, boost.
SoundManager& SpawnSoundManager(Scene& scene);

// The level camera behind and above the runner, with its follow spring and the "End Game" swing.
CameraControls& SpawnFollowCamera(Scene& scene, PlayerScript& runner, Vector3 offset = {0.0f, 4.5f, -7.5f});

// Everything a race needs around a course: the racers' container with the runner and the
// rivals, the race manager with the seventeen character models, the camera and the sounds.
struct RaceSetup {
  Vector3 runnerStart{0.0f, 0.8f, 0.0f};  // feet on a floor at y = 0
  std::vector<Vector3> rivalStarts;  // one rival per entry
  float lightAmount = 1.0f;
  RacerTuning tuning = kRacerTuning;
};

struct RaceObjects {
  Ref<GameManager> manager;
  Ref<PlayerScript> runner;
  std::vector<Ref<Enemy>> rivals;
  Ref<CameraControls> camera;
  Ref<SoundManager> sound;
  Ref<GameObject> racers;  // the container
};

RaceObjects SpawnRace(Scene& scene, const RaceSetup& setup);

}  // namespace ll::game
