#include "game/BuildList.h"

namespace ll::game {

void InstallBuildList(SceneManager& scenes) {
  // The menu and the levels join this list as they are built.
  scenes.SetBuildList({});
}

}  // namespace ll::game
