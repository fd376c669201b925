#pragma once
#include <cstddef>

namespace ll::game {

// What a level file may hold: limits that catch typos and damaged files, which no sensible course
// comes near. The loader holds every file to them, and the recipes' tool lays nothing outside them.
inline constexpr float kLargestCoordinate = 100000.0f;                      // units
inline constexpr float kLargestLight = 8.0f;                                // light intensity
inline constexpr float kSlowestRivalPace = 0.5f, kFastestRivalPace = 1.5f;  // shares of the curve's pace
inline constexpr float kLongestTimeLimit = 3600.0f;                         // s
inline constexpr int kLastTutorialNo = 6;
inline constexpr std::size_t kMostRivals = 32;

}  // namespace ll::game
