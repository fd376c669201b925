#include "game/BuildList.h"

#include <string>

#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelSceneBuilder.h"

namespace ll::game {

void InstallBuildList(SceneManager& scenes) {
  // Every index from the training level on names a level, so the level progression never runs
  // out. The main menu (index 0) joins when it is built.
  scenes.SetProvider([](int buildIndex) -> SceneDefinition {
    if (buildIndex < kTrainingBuildIndex) return {};
    const std::string name = buildIndex == kTrainingBuildIndex ? "Training" : "Level " + std::to_string(buildIndex - 1);
    return {name, [buildIndex](Scene& scene) { BuildLevelSceneForIndex(scene, buildIndex); }};
  });
}

}  // namespace ll::game
