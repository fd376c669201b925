#pragma once

namespace ll::game::boost {

// The designers' boost values: what the obstacles add to a racer, and what the course check
// counts a racer at its best with.

// A bonus to a racer's forward speed, jump strength and animation playback speed.
struct Bonus {
  float forward;   // units/s
  float jump;      // N·s
  float playback;  // animation rate factor
};

// The runner earns bonuses only while slower than its start speed plus this.
inline constexpr float kRunnerSpeedCap = 4.0f;  // units/s above the default
// From this speed on (before the obstacle's bonus) the runner shows its speed trail.
inline constexpr float kTrailSpeed = 5.5f;         // units/s, absolute
inline constexpr int kSpeedLinesPerObstacle = 50;  // particles added to the speed lines' limit
inline constexpr Bonus kRunnerStandard{0.7f, 0.5f, 0.06f};
inline constexpr Bonus kRunnerBoosterAirborne{2.0f, 10.0f, 0.12f};
inline constexpr Bonus kRunnerBoosterFast{3.0f, 5.0f, 0.12f};
inline constexpr float kRunnerBoosterFastAbove = 2.8f;  // units/s above the default, grounded runner
inline constexpr Bonus kRunnerBoosterOtherwise{0.7f, 0.5f, 0.06f};
inline constexpr Bonus kRivalStandard{0.5f, 0.5f, 0.04f};
inline constexpr float kRivalBoosterForward = 1.0f;  // units/s, paused or not
inline constexpr Bonus kRivalBoosterAirborne{2.0f, 10.0f, 0.1f};

}  // namespace ll::game::boost
