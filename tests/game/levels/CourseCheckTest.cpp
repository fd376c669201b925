/*
 * Checks the course checker, which looks for gaps between platforms that no racer can cross. Small
 * two-platform courses are built by helpers, which take a level by value and return it with one
 * more piece, so each case stands alone. Gap lengths come from the same tuned reach the checker is
 * given, so retuning the racer moves the cases with it. The last test runs the checker over real
 * levels, where a reported line is a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/CourseCheck.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelGenerator.h"

namespace ll::test {
namespace {

using game::CourseBox;
using game::LevelDescription;

// A platform 1 unit thick with its top at `top`, from `startZ` for `length` units.
CourseBox Platform(float startZ, float length, float top = 0.0f) {
  // The box is stored by its centre, so a top at 0 puts the centre at -0.5, and a 20 unit platform
  // from z = 0 is centred at z = 10.
  return {{0.0f, top - 0.5f, startZ + length * 0.5f}, {6.0f, 1.0f, length}};
}

// Two platforms of 20 units with a gap of `gap` between them at z = 20.
LevelDescription TwoPlatforms(float gap, float rise = 0.0f) {
  LevelDescription level;
  level.name = "test course";
  level.platforms = {Platform(0.0f, 20.0f), Platform(20.0f + gap, 20.0f, rise)};
  return level;
}

LevelDescription WithBooster(LevelDescription level) {
  // The pad spans z 17.5 to 18.5 across the full width, so it lies on the first platform, just
  // short of its edge at z = 20.
  level.obstacles.push_back({game::Obstacles::ObstaclesTypes::Booster, {{0.0f, 1.5f, 18.0f}, {6.0f, 3.0f, 1.0f}}});
  return level;
}

LevelDescription WithSideWall(LevelDescription level, float fromZ, float toZ) {
  // The wall's near face is at x = 3.25 - 0.25 = 3, flush with the platforms' right edge.
  level.sideWalls.push_back({{3.25f, -1.0f, (fromZ + toZ) * 0.5f}, {0.5f, 7.0f, toZ - fromZ}});
  return level;
}

TEST(CourseCheckTest, NamesEveryGapNoRacerCanCross) {
  const game::CourseReach reach = game::CourseReach::FromTuning();
  const float jumped = reach.JumpLength(reach.fastestRun, reach.strongestJump, 0.0f);
  struct Case {
    const char* name;
    LevelDescription level;
    bool crossable;
  };
  const Case cases[] = {
      {"a jumpable gap", TwoPlatforms(4.0f), true},
      {"platforms that meet", TwoPlatforms(0.0f), true},
      {"a gap too long", TwoPlatforms(jumped + 2.0f), false},
      {"a landing too high", TwoPlatforms(3.0f, 6.0f), false},
      {"a gap too long but for its booster", WithBooster(TwoPlatforms(jumped + 2.0f)), true},
      {"a gap too long but for its side wall", WithSideWall(TwoPlatforms(jumped + 6.0f), 20.0f, 30.0f), true},
      {"a side wall elsewhere", WithSideWall(TwoPlatforms(jumped + 6.0f), 50.0f, 60.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<game::CourseGap> gaps = game::FindUncrossableGaps(c.level, reach);
    EXPECT_EQ(gaps.empty(), c.crossable);
    // A failed EXPECT does not stop the test, so this also keeps gaps[0] from being read when an
    // expected gap is missing.
    if (gaps.empty()) continue;
    EXPECT_EQ(gaps[0].fromPlatform, 0);
    EXPECT_EQ(gaps[0].toPlatform, 1);
    EXPECT_FLOAT_EQ(gaps[0].z, 20.0f);
  }
}

TEST(CourseCheckTest, TheLineNamesThePlatformsWhereAndHowFar) {
  EXPECT_EQ(game::DescribeGap({.fromPlatform = 3, .toPlatform = 4, .z = 41.5f, .length = 14.0f, .reach = 9.2f}),
            "no way from platform 3 to platform 4 at z = 41.5: 14.0 units, at most 9.2 can be jumped");
  const game::CourseReach reach = game::CourseReach::FromTuning();
  const LevelDescription level = TwoPlatforms(reach.JumpLength(reach.fastestRun, reach.strongestJump, 0.0f) + 2.0f);
  ASSERT_EQ(game::CheckCourse(level).size(), 1u);
  // Only the start is compared, since the lengths after it depend on the tuning.
  EXPECT_EQ(game::CheckCourse(level)[0].rfind("no way from platform 0 to platform 1 at z = 20.0: ", 0), 0u);
}

// The shipped levels and the generated ones are raced to the flag: none may be flagged.
TEST(CourseCheckTest, EveryShippedAndGeneratedLevelPasses) {
  for (int index = game::kFirstAuthoredBuildIndex; index <= game::kLastAuthoredBuildIndex; ++index) {
    const game::LevelLoadResult level = game::DescribeLevel(index);
    ASSERT_TRUE(level) << level.error;
    // Comparing with an empty list, rather than asking for empty(), prints the offending lines on
    // failure.
    EXPECT_EQ(game::CheckCourse(*level.level), std::vector<std::string>{}) << "build index " << index;
  }
  for (int index = game::kLastAuthoredBuildIndex + 1; index <= 1000; ++index) {
    EXPECT_EQ(game::CheckCourse(game::GenerateLevel(index)), std::vector<std::string>{}) << "build index " << index;
  }
}

}  // namespace
}  // namespace ll::test
