#pragma once
#include "engine/core/SceneManager.h"

namespace ll::game {

// Installs the game's scenes by build index: 0 the main menu, 1 the training level, 2 and up
// the levels.
void InstallBuildList(SceneManager& scenes);

}  // namespace ll::game
