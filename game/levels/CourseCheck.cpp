#include "game/levels/CourseCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "game/course/ObstacleBonuses.h"
#include "game/prefabs/RacerTuning.h"

namespace ll::game {
namespace {

// A booster's bonus lasts until the next climb or fall; this far before a gap it still counts.
constexpr float kBoosterStretch = 12.0f;  // units
constexpr float kTouching = 0.05f;        // units: platforms this close meet

float Bottom(const CourseBox& b, int axis) { return b.center[axis] - b.size[axis] * 0.5f; }
float Top(const CourseBox& b, int axis) { return b.center[axis] + b.size[axis] * 0.5f; }

bool BoosterBefore(const LevelDescription& level, float gapZ, float stretch) {
  return std::any_of(level.obstacles.begin(), level.obstacles.end(), [&](const ObstaclePlacement& o) {
    return o.kind == Obstacles::ObstaclesTypes::Booster && Top(o.volume, 2) >= gapZ - stretch &&
           Bottom(o.volume, 2) <= gapZ;
  });
}

// Units of the gap [from, to] that side walls run along: a wall slide holds the fall back there.
float WallAlong(const LevelDescription& level, float from, float to) {
  float covered = 0.0f;
  for (const CourseBox& wall : level.sideWalls) {
    covered += std::max(0.0f, std::min(to, Top(wall, 2)) - std::max(from, Bottom(wall, 2)));
  }
  return std::min(covered, to - from);
}

}  // namespace

CourseReach CourseReach::FromTuning() {
  const RacerTuning& t = kRacerTuning;
  // Every obstacle adds its standard bonus until the runner's cap; one more may carry it past.
  const boost::Bonus& standard = boost::kRunnerStandard;
  const int obstaclesToCap = static_cast<int>(std::ceil(boost::kRunnerSpeedCap / standard.forward));
  return {.fastestRun = t.forwardMoveSpeed + boost::kRunnerSpeedCap + standard.forward,
          .strongestJump = (t.jumpStrength + obstaclesToCap * standard.jump) / t.mass,
          .boosterRun = boost::kRunnerBoosterAirborne.forward + standard.forward,
          .boosterJump = boost::kRunnerBoosterAirborne.jump / t.mass,
          .boosterStretch = kBoosterStretch,
          .climbReach = t.capsuleHeight,
          .gravity = kLevelGravity};
}

// The flight of a jump until it comes down to the landing's top less the climb reach.
float CourseReach::JumpLength(float run, float jump, float rise) const {
  const float drop = rise - climbReach;  // units the landing lies above where the racer must reach
  const float discriminant = jump * jump - 2.0f * gravity * drop;
  if (discriminant < 0.0f) return 0.0f;  // too high to reach at all
  const float airTime = (jump + std::sqrt(discriminant)) / gravity;
  return run * airTime;
}

std::vector<CourseGap> FindUncrossableGaps(const LevelDescription& level, const CourseReach& reach) {
  std::vector<int> order(level.platforms.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return Bottom(level.platforms[a], 2) < Bottom(level.platforms[b], 2); });
  std::vector<CourseGap> gaps;
  if (order.empty()) return gaps;
  int farthest = order.front();  // the platform reaching farthest along the course so far
  for (std::size_t i = 1; i < order.size(); ++i) {
    const CourseBox& from = level.platforms[farthest];
    const CourseBox& to = level.platforms[order[i]];
    const float gapZ = Top(from, 2), length = Bottom(to, 2) - gapZ;
    if (length > kTouching) {
      const float rise = Top(to, 1) - Top(from, 1);
      const bool boosted = BoosterBefore(level, gapZ, reach.boosterStretch);
      const float run = reach.fastestRun + (boosted ? reach.boosterRun : 0.0f);
      const float jump = reach.strongestJump + (boosted ? reach.boosterJump : 0.0f);
      const float jumped = reach.JumpLength(run, jump, rise);
      const float wall = WallAlong(level, gapZ, gapZ + length);
      if (length > jumped + wall) gaps.push_back({farthest, order[i], gapZ, length, jumped + wall});
    }
    if (Top(to, 2) > Top(level.platforms[farthest], 2)) farthest = order[i];
  }
  return gaps;
}

std::string DescribeGap(const CourseGap& gap) {
  char line[160];
  std::snprintf(line, sizeof line,
                "no way from platform %d to platform %d at z = %.1f: %.1f units, at most %.1f can be jumped",
                gap.fromPlatform, gap.toPlatform, static_cast<double>(gap.z), static_cast<double>(gap.length),
                static_cast<double>(gap.reach));
  return line;
}

std::vector<std::string> CheckCourse(const LevelDescription& level) {
  std::vector<std::string> lines;
  for (const CourseGap& gap : FindUncrossableGaps(level, CourseReach::FromTuning())) {
    lines.push_back(DescribeGap(gap));
  }
  return lines;
}

}  // namespace ll::game
