#pragma once

namespace ll::game {

// Physics layers of the game's objects. Racers sense only course geometry, never each other
// or the trigger volumes.
enum GameLayer : int {
  kDefaultLayer = 0,
  kCourseLayer = 8,   // platforms, walls, steps, obstacle blocks
  kRacerLayer = 9,    // runner and rivals
  kVolumeLayer = 10,  // checkpoints, ground, edge walls, obstacles' trigger volumes, the flag
};

inline constexpr int kEnvironmentMask = 1 << kCourseLayer;

}  // namespace ll::game
