#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/course/ObstacleKinds.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelLoader.h"
#include "game/prefabs/RacerTuning.h"
#include "game/prefabs/RivalField.h"

namespace ll::test {
namespace {

using game::CourseBox;
using game::LevelDescription;

// A level that fails to load is reported here with its error, and the caller goes on with an empty
// description instead of reading an absent one.
LevelDescription Describe(int buildIndex) {
  game::LevelLoadResult r = game::DescribeLevel(buildIndex);
  EXPECT_TRUE(r) << r.error;
  return r ? *r.level : LevelDescription{};
}

bool Over(const CourseBox& platform, Vector3 point) {
  const Vector3 lo = platform.center - platform.size * 0.5f, hi = platform.center + platform.size * 0.5f;
  return point.x >= lo.x && point.x <= hi.x && point.z >= lo.z && point.z <= hi.z && point.y >= hi.y;
}
bool OverAnyPlatform(const LevelDescription& l, Vector3 point) {
  return std::any_of(l.platforms.begin(), l.platforms.end(), [&](const CourseBox& p) { return Over(p, point); });
}
bool Inside(const CourseBox& box, Vector3 point) {
  const Vector3 lo = box.center - box.size * 0.5f, hi = box.center + box.size * 0.5f;
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z && point.z <= hi.z;
}

TEST(CourseTest, LevelFilesByBuildIndex) {
  struct Case {
    int index;
    const char* file;
  };
  const Case cases[] = {
      {-1, ""}, {0, ""},   {1, "training.json"}, {2, "level02.json"}, {9, "level09.json"}, {13, "level13.json"},
      {14, ""}, {1000, ""}};
  for (const Case& c : cases) EXPECT_EQ(game::LevelFileName(c.index), c.file) << c.index;
  EXPECT_FALSE(game::DescribeLevel(0));  // the main menu is not a level
  EXPECT_EQ(game::DescribeLevel(1000).level->name, "Generated 1000");
}

// Whatever the index, a racer who falls lands on something, every checkpoint steers rivals, the
// ground catches every fall and the flag stands on the course.
TEST(CourseTest, EveryLevelIsSoundWhereverARacerFallsOrRespawns) {
  // The range takes in the training level, the authored levels up to 13 and generated levels from
  // 14 on.
  for (int index = 1; index <= 60; ++index) {
    const LevelDescription l = Describe(index);
    ASSERT_FALSE(l.platforms.empty()) << index;
    EXPECT_TRUE(OverAnyPlatform(l, l.runnerStart)) << index;
    for (Vector3 s : l.rivalStarts) EXPECT_TRUE(OverAnyPlatform(l, s)) << index;
    ASSERT_FALSE(l.checkpoints.empty()) << index;
    for (const game::CheckpointPlacement& c : l.checkpoints) {
      EXPECT_TRUE(OverAnyPlatform(l, c.volume.center)) << index << " checkpoint at z " << c.volume.center.z;
      EXPECT_FALSE(c.platforms.empty()) << index << " checkpoint at z " << c.volume.center.z;
    }
    // These are opposite corners of the ground box, so groundTop also holds the far x and z
    // borders used below, not just the height.
    const Vector3 groundTop = l.ground.center + l.ground.size * 0.5f;
    const Vector3 groundLow = l.ground.center - l.ground.size * 0.5f;
    for (const CourseBox& p : l.platforms) {
      const Vector3 lo = p.center - p.size * 0.5f, hi = p.center + p.size * 0.5f;
      EXPECT_LT(groundTop.y, lo.y) << index;
      EXPECT_TRUE(lo.x > groundLow.x && hi.x < groundTop.x && lo.z > groundLow.z && hi.z < groundTop.z) << index;
    }
    EXPECT_TRUE(OverAnyPlatform(l, l.finish.position)) << index;
    EXPECT_GT(l.finish.position.z, l.runnerStart.z) << index;
  }
}

constexpr float kRadius = game::kRacerTuning.capsuleRadius;

// Whatever the index, a racer off the course short of a side wall's near end, where it could meet
// that end head-on and climb onto the wall, is in a fall volume, at every height of the wall.
TEST(CourseTest, OffTheCourseShortOfEverySideWallIsAFall) {
  for (int index = 1; index <= 60; ++index) {
    const LevelDescription l = Describe(index);
    for (const CourseBox& w : l.sideWalls) {
      const float nearEnd = w.center.z - w.size.z * 0.5f;
      const auto runUp = std::find_if(l.platforms.begin(), l.platforms.end(), [&](const CourseBox& p) {
        return std::fabs(p.center.z - (nearEnd - 1.0f)) < p.size.z * 0.5f && std::fabs(p.center.x - w.center.x) < 9.0f;
      });
      ASSERT_NE(runUp, l.platforms.end()) << index << ": side wall at z " << nearEnd;
      const float side = w.center.x > runUp->center.x ? 1.0f : -1.0f;
      const float face = w.center.x - side * w.size.x * 0.5f;
      const float reach = face + side * (0.05f + kRadius);  // the side of a racer whose middle is just past the face
      for (float y : {w.center.y - w.size.y * 0.5f, w.center.y, w.center.y + w.size.y * 0.5f}) {
        const Vector3 offTheCourse{reach, y, nearEnd - 1.0f};
        const bool caught = std::any_of(l.fallVolumes.begin(), l.fallVolumes.end(),
                                        [&](const CourseBox& f) { return Inside(f, offTheCourse); });
        EXPECT_TRUE(caught) << index << ": side wall at z " << nearEnd << ", height " << y;
      }
    }
  }
}

// Whatever the index, the rank tells the truth up to the line. The rank is the straight-line
// distance to the flag: a racer at the very edge of the flag's platform, touching the line, is
// still nearer the flag than one two units behind it on the middle line.
TEST(CourseTest, EveryFlagStandsWhereTheRankTellsTheTruth) {
  constexpr float kMiddleAboveFeet = game::kRacerTuning.capsuleHeight * 0.5f;
  constexpr float kClearlyBehind = 2.0f;  // units along the course
  for (int index = 1; index <= 60; ++index) {
    const LevelDescription l = Describe(index);
    const auto flags = std::find_if(l.platforms.begin(), l.platforms.end(),
                                    [&](const CourseBox& p) { return Over(p, l.finish.position); });
    ASSERT_NE(flags, l.platforms.end()) << index;
    const float out = flags->size.x * 0.5f + std::fabs(flags->center.x - l.finish.position.x) + kRadius;
    const float atTheLine = l.finish.volumeSize.z * 0.5f + kRadius;  // a racer's middle as it touches the line
    const float atTheEdge = std::hypot(out, atTheLine, kMiddleAboveFeet);
    const float behindOnTheLine = std::hypot(atTheLine + kClearlyBehind, kMiddleAboveFeet);
    EXPECT_LT(atTheEdge, behindOnTheLine) << index << ": the flag's platform is " << flags->size.x << " wide";
  }
}

TEST(CourseTest, TheTrainingLevelShowsAllSevenHints) {
  const LevelDescription l = Describe(game::kTrainingBuildIndex);
  // A set, so a hint shown by two zones counts once, while a missing or an extra number fails the
  // comparison.
  std::set<int> hints;
  for (const game::TutorialZonePlacement& z : l.tutorialZones) hints.insert(z.tutorialNo);
  EXPECT_EQ(hints, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(CourseTest, TheAuthoredLevelsTogetherUseEveryCourseElement) {
  std::set<game::Obstacles::ObstaclesTypes> kinds;
  std::size_t sideWalls = 0, frontWalls = 0, steps = 0, edgeWalls = 0, blocks = 0;
  for (int index = game::kFirstAuthoredBuildIndex; index <= game::kLastAuthoredBuildIndex; ++index) {
    const LevelDescription l = Describe(index);
    for (const game::ObstaclePlacement& o : l.obstacles) kinds.insert(o.kind);
    sideWalls += l.sideWalls.size();
    frontWalls += l.frontWalls.size();
    steps += l.steps.size();
    edgeWalls += l.edgeWalls.size();
    blocks += l.obstacleBlocks.size();
    EXPECT_TRUE(l.tutorialZones.empty()) << index;
  }
  EXPECT_EQ(kinds.size(), game::kObstacleKinds.size());
  EXPECT_GT(sideWalls, 0u);
  EXPECT_GT(frontWalls, 0u);
  EXPECT_GT(steps, 0u);
  EXPECT_GT(edgeWalls, sideWalls);  // plain edge jumps besides the wall runs' mid-air ones
  EXPECT_GT(blocks, 0u);
}

// Later levels ask more: longer courses, taller climbs, and the last authored level more than the first.
TEST(CourseTest, DifficultyRisesAlongTheBuildList) {
  auto tallestClimb = [](const LevelDescription& l) {
    float tallest = 0.0f;
    for (const CourseBox& w : l.frontWalls) tallest = std::max(tallest, w.size.y);
    return tallest;
  };
  const LevelDescription first = Describe(game::kFirstAuthoredBuildIndex);
  const LevelDescription last = Describe(game::kLastAuthoredBuildIndex);
  EXPECT_GT(last.finish.position.z, first.finish.position.z * 1.2f);
  EXPECT_GT(game::RivalFieldFor(game::kLastAuthoredBuildIndex).fastestPace,
            game::RivalFieldFor(game::kFirstAuthoredBuildIndex).fastestPace);
  EXPECT_GT(tallestClimb(last), tallestClimb(first));
  EXPECT_GT(last.rivalStarts.size(), first.rivalStarts.size());
  const LevelDescription early = game::GenerateLevel(14), late = game::GenerateLevel(60);
  EXPECT_GT(late.finish.position.z, early.finish.position.z);
}

TEST(CourseTest, AGeneratedLevelIsTheSameEveryTimeAndDiffersFromItsNeighbour) {
  // Comparing the written text covers everything the writer puts out in one go.
  EXPECT_EQ(game::WriteLevel(game::GenerateLevel(42)), game::WriteLevel(game::GenerateLevel(42)));
  EXPECT_NE(game::WriteLevel(game::GenerateLevel(42)), game::WriteLevel(game::GenerateLevel(43)));
  // The texts could differ by the name alone, so the colours are compared separately.
  EXPECT_FALSE(game::GenerateLevel(42).colors == game::GenerateLevel(43).colors);
}

}  // namespace
}  // namespace ll::test
