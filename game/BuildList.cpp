#include "game/BuildList.h"

#include <string>

#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelSceneBuilder.h"
#include "game/menu/MainMenuScene.h"

namespace ll::game {

namespace {
constexpr int kMainMenuBuildIndex = 0;
}  // namespace

void InstallBuildList(SceneManager& scenes) {
  // Every index from the training level on names a level, so the level progression never runs
  // out.
  scenes.SetProvider([](int buildIndex) -> SceneDefinition {
    if (buildIndex == kMainMenuBuildIndex) return {"Main menu", [](Scene& scene) { BuildMainMenuScene(scene); }};
    if (buildIndex < kTrainingBuildIndex) return {};
    const std::string name = buildIndex == kTrainingBuildIndex ? "Training" : "Level " + std::to_string(buildIndex - 1);
    return {name, [buildIndex](Scene& scene) { BuildLevelSceneForIndex(scene, buildIndex); }};
  });
}

}  // namespace ll::game
