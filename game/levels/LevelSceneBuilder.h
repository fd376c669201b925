#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "game/levels/LevelDescription.h"
#include "game/prefabs/RaceScenePrefabs.h"
#include "game/prefabs/RivalField.h"

namespace ll::game {

struct LevelObjects {
  RaceObjects race;
  std::vector<Ref<GameObject>> platforms;  // in the order of the description
  std::vector<Ref<GameObject>> checkpoints;
};

// Turns a course description into a level scene: the race around it (racers, manager, camera,
// sounds), every course piece in the level's colours, the trigger volumes, the flag, the light,
// the progress bar and, for a training course, the hint panel. Racers start with the first
// checkpoint as their respawn point and rivals head for the first platform. The rivals race as
// `field` says, each drawing its place in the field afresh for every race.
LevelObjects BuildLevelScene(Scene& scene, const LevelDescription& level, const RivalField& field = {});

// The build list's entry for a level: describes the index and builds it. A bad level file logs
// one line, leaves the scene empty and sends the player back to the main menu when there is one;
// the saved progress is not touched.
void BuildLevelSceneForIndex(Scene& scene, int buildIndex);

}  // namespace ll::game
