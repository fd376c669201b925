#pragma once
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"
#include "game/prefabs/RacerTuning.h"

namespace ll::game {

class Enemy;
class PlayerScript;

// The runner as a child of the racers' container: capsule tagged "Player", a 1 kg body that
// never turns and slides along walls, the two sensor points, and its effects (dust, speed
// lines, speed-up burst, speed trail, confetti) and the marker that singles it out from the field.
// Its character model comes from the race manager.
PlayerScript& SpawnRunner(Scene& scene, Transform& container, Vector3 position,
                          const RacerTuning& tuning = kRacerTuning);

// A rival, the same body tagged "Enemy", with its sensor points, dust, and the label that shows
// its name and rank over its head.
Enemy& SpawnRival(Scene& scene, Transform& container, Vector3 position, const std::string& name,
                  const RacerTuning& tuning = kRacerTuning);

}  // namespace ll::game
