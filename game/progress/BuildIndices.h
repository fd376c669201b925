#pragma once

namespace ll::game {

// The scenes' build indices, as the build list installs them and the saved level names them:
// every index from the training level on is a level (later ones are generated), none below the
// main menu.
inline constexpr int kMainMenuBuildIndex = 0;
inline constexpr int kTrainingBuildIndex = 1;
inline constexpr int kFirstLevelBuildIndex = 2;

}  // namespace ll::game
