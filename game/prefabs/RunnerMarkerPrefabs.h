#pragma once
#include "engine/core/Scene.h"
#include "game/prefabs/RacerTuning.h"

namespace ll::game {

class RunnerMarker;

// The marker over the player's runner (a child of `runner` named "RunnerMarker"): a chevron
// pointing down at its head, outlined dark so it reads on every course colour, and a ring of soft
// dots round its feet, both in a colour no character wears. Drawn only: no collider, the default
// layer, no shadow.
RunnerMarker& SpawnRunnerMarker(Scene& scene, GameObject& runner, const RacerTuning& tuning = kRacerTuning);

}  // namespace ll::game
