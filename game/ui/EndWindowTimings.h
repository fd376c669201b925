#pragma once
#include <algorithm>
#include <cstdint>

namespace ll::game {

// The end window's sequence on game time after the runner's finish, and what it pays: the race
// interface runs it, and whoever follows the race from outside (the headless runs) waits for it.
inline constexpr float kEndWindowDelay = 3.0f;                         // s from the finish to the end window
inline constexpr float kCoinBurstDelay = 1.0f;                         // s from the end window to the coin burst
inline constexpr float kCountDelay = 1.0f;                             // s from the burst to the first counted coin
inline constexpr std::int32_t kWinCoinsMin = 100, kWinCoinsEnd = 160;  // half-open range
inline constexpr std::int32_t kLossCoinsMin = 10, kLossCoinsEnd = 15;  // half-open range

// Seconds from the finish to the first counted coin.
inline constexpr float kSecondsFromFinishToCount = kEndWindowDelay + kCoinBurstDelay + kCountDelay;
// The most coins a race pays; the count adds one a frame.
inline constexpr std::int32_t kMostCoinsARacePays = std::max(kWinCoinsEnd, kLossCoinsEnd) - 1;

}  // namespace ll::game
