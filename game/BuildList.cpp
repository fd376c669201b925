#include "game/BuildList.h"

#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelSceneBuilder.h"
#include "game/menu/MainMenuScene.h"
#include "game/progress/BuildIndices.h"

namespace ll::game {

namespace {

static_assert(kMainMenuBuildIndex == 0, "the main menu is the scene the game opens with, build index 0");
static_assert(kTrainingBuildIndex == kMainMenuBuildIndex + 1 && kFirstLevelBuildIndex == kTrainingBuildIndex + 1,
              "the training level and the levels follow the main menu with no index left out");

SceneDefinition SceneAt(int buildIndex) {
  if (buildIndex == kMainMenuBuildIndex) return {"Main menu", [](Scene& scene) { BuildMainMenuScene(scene); }};
  if (buildIndex < kTrainingBuildIndex) return {};
  const std::string name = buildIndex == kTrainingBuildIndex ? "Training" : "Level " + std::to_string(buildIndex - 1);
  return {name, [buildIndex](Scene& scene) { BuildLevelSceneForIndex(scene, buildIndex); }};
}

// A scene change is a quiet moment for the saved progress: what the last scene wrote is folded
// into its file and writes a full disk refused are tried again.
SceneDefinition SettlingSavedProgress(SceneDefinition scene) {
  if (!scene) return scene;
  scene.build = [build = std::move(scene.build)](Scene& built) {
    PlayerPrefs::Settle();
    build(built);
  };
  return scene;
}

}  // namespace

void InstallBuildList(SceneManager& scenes) {
  // Every index from the training level on names a level, so the level progression never runs
  // out.
  scenes.SetProvider([](int buildIndex) {
    SceneDefinition scene = SceneAt(buildIndex);
    LL_ASSERT(static_cast<bool>(scene) == (buildIndex >= kMainMenuBuildIndex),
              "every build index from the main menu on names a scene, and none below it");
    return SettlingSavedProgress(std::move(scene));
  });
}

}  // namespace ll::game
