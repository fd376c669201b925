#pragma once
#include <string>
#include <vector>

#include "game/levels/LevelDescription.h"

namespace ll::game {

// How far a racer at its best can get across a gap: the fastest it can run (every bonus up to
// the runner's speed cap), its strongest jump, and what a booster or a side wall adds. Every
// bound leans long, so a gap found too wide is one no racer crosses.
struct CourseReach {
  float fastestRun = 0.0f;      // units/s along the course, before a booster
  float strongestJump = 0.0f;   // units/s upward at take-off, before a booster
  float boosterRun = 0.0f;      // units/s added by a booster on the stretch before the gap
  float boosterJump = 0.0f;     // units/s upward added by a booster taken in the air
  float boosterStretch = 0.0f;  // units before a gap within which a booster still carries over it
  float climbReach = 0.0f;      // units below a landing's top at which a racer still grips and climbs
  float gravity = 0.0f;         // units/s²

  // The designers' values: the racers' tuning, the obstacles' bonuses and the level gravity.
  static CourseReach FromTuning();
  // Units along the course a jump carries at `run` and `jump` onto a landing `rise` units higher.
  float JumpLength(float run, float jump, float rise) const;
};

// One gap no racer can cross.
struct CourseGap {
  int fromPlatform = 0, toPlatform = 0;  // indices into the level's `platforms`
  float z = 0.0f;                        // units, where the gap begins
  float length = 0.0f;                   // units along the course
  float reach = 0.0f;                    // units a racer can get across it at most
};

// Every gap between platforms, in course order, that no racer can cross from the platform
// before it at full speed, with a jump, a booster on the way and a side wall along it.
std::vector<CourseGap> FindUncrossableGaps(const LevelDescription& level, const CourseReach& reach);

// "no way from platform 3 to platform 4 at z = 41.5: 14.0 units, at most 9.2 can be jumped"
std::string DescribeGap(const CourseGap& gap);

// A line per uncrossable gap of the level, in course order; none when it can be raced.
std::vector<std::string> CheckCourse(const LevelDescription& level);

}  // namespace ll::game
