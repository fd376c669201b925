#pragma once
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace ll::game {

// The controllers' states. Each plays the character's clip of the same name (CharacterFigure),
// so the two sides spell a name once, here.
namespace clip {
// The racer controller.
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kRun = "Run";
inline constexpr const char* kJump = "Jump";
inline constexpr const char* kHurdleJump = "HurdleJump";  // over a hurdle, and the hop at the top of a climb
inline constexpr const char* kSlide = "Slide";
inline constexpr const char* kVault = "Vault";
inline constexpr const char* kClimb = "Climb";
inline constexpr const char* kWallRunLeft = "WallRunLeft";
inline constexpr const char* kWallRunRight = "WallRunRight";
inline constexpr const char* kFall = "Fall";        // airborne with no move under way
inline constexpr const char* kLand = "Land";        // the crouch every way back to the ground goes through
inline constexpr const char* kVictory = "Victory";  // after the finish, for the winner
inline constexpr const char* kDefeat = "Defeat";    // after the finish, for the others, once on the ground
// The menu controller: its idle, and its cheer when a character is chosen.
inline constexpr const char* kMenuIdle = "MenuIdle";
inline constexpr const char* kCheer = "Cheer";
}  // namespace clip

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
