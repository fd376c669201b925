#include "game/BuildList.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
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
  // A scene change is a quiet moment for the saved progress: what the last scene wrote is folded
  // into its file and writes a full disk refused are tried again.
  scenes.SetProvider([](int buildIndex) -> SceneDefinition {
    if (buildIndex == kMainMenuBuildIndex) {
      return {"Main menu", [](Scene& scene) {
                PlayerPrefs::Settle();
                BuildMainMenuScene(scene);
              }};
    }
    if (buildIndex < kTrainingBuildIndex) return {};
    const std::string name = buildIndex == kTrainingBuildIndex ? "Training" : "Level " + std::to_string(buildIndex - 1);
    return {name, [buildIndex](Scene& scene) {
              PlayerPrefs::Settle();
              BuildLevelSceneForIndex(scene, buildIndex);
            }};
  });
}

}  // namespace ll::game
