#pragma once
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace ll::game {

// The racer controller every character model carries: the booleans "Grounded", "LeftWall",
// "RightWall", "FrontWall", "CanRun", "NotMainMenu" and the triggers "Jump", "Slide",
// "JumpOverObstacles", "Vault", with a state for every move and a landing ("Land") after each
// airborne one; after the race the booleans "Finished" and "Won" bring the "Victory" pose, or
// "Defeat" once the racer stands on the ground.
std::shared_ptr<const AnimatorController> RacerAnimatorController();

// The main menu's controller: idle dances chosen by the integer "AnimationID" and a cheer on the
// trigger "Selected".
std::shared_ptr<const AnimatorController> MenuAnimatorController();

// The follow camera's controller: following, and the swing round to the winner on "End Game".
std::shared_ptr<const AnimatorController> CameraAnimatorController();

// How many idle dances the menu controller knows (values of "AnimationID").
inline constexpr int kMenuDanceCount = 4;

}  // namespace ll::game
