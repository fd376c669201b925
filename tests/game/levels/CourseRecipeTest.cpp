#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "game/levels/CoursePlanner.h"
#include "game/levels/CourseRecipe.h"
#include "game/levels/LevelLoader.h"

namespace ll::test {
namespace {

using game::CourseBox;
using game::LevelDescription;

// A course of `rivals` rivals and `sections`, with the flag laid.
LevelDescription Lay(const std::string& sections, int rivals = 4) {
  LevelDescription level;
  game::CoursePlanner course(level);
  course.Start(rivals, 10.0f);
  EXPECT_EQ(game::LaySections(course, sections), "") << sections;
  course.Finish();
  return level;
}

float Left(const CourseBox& b) { return b.center.x - b.size.x * 0.5f; }
float Right(const CourseBox& b) { return b.center.x + b.size.x * 0.5f; }
bool Covers(const CourseBox& b, float x) { return Left(b) <= x && x <= Right(b); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The authored level files are what their recipes lay: a recipe edited without laying the files
// again, or a file edited by hand, shows here.
TEST(CourseRecipeTest, EveryAuthoredLevelFileIsWhatItsRecipeLays) {
  const std::filesystem::path levels = game::FindLevelsDirectory();
  ASSERT_FALSE(levels.empty());
  std::string error;
  const std::vector<game::LevelRecipe> recipes = game::ParseRecipes(ReadFile(levels / "recipes.txt"), error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(recipes.size(), 13u);  // the training level and the twelve levels of build indices 2..13
  for (const game::LevelRecipe& recipe : recipes) {
    const game::LevelLoadResult laid = game::LevelFromRecipe(recipe);
    ASSERT_TRUE(laid) << laid.error;
    EXPECT_EQ(game::WriteLevel(*laid.level), ReadFile(levels / recipe.file))
        << recipe.file << " differs from its recipe: run ledgeline-lay assets/levels";
  }
}

TEST(CourseRecipeTest, ABadSectionOrLineSaysWhichOne) {
  struct Case {
    const char* sections;
    const char* named;
  };
  const Case sections[] = {{"R6 Q3 R6", "'Q3'"}, {"G3,0,0,0,1", "'G3,0,0,0,1'"},
                           {"Rx", "'Rx'"},       {"W10", "'W10'"},
                           {"C2", "'C2'"},       {"K", "'K'"},
                           {"T1", "'T1'"},       {"T1,6,3,2", "'T1,6,3,2'"},
                           {"T7,6", "'T7,6'"},   {"T-1,6", "'T-1,6'"},
                           {"R0x10", "'R0x10'"}, {"Rinf", "'Rinf'"},
                           {"R1e30", "'R1e30'"}, {"G3,", "'G3,'"},
                           {"R+6", "'R+6'"}};
  for (const Case& c : sections) {
    LevelDescription level;
    game::CoursePlanner course(level);
    course.Start(0, 10.0f);
    const std::string error = game::LaySections(course, c.sections);
    EXPECT_NE(error.find(c.named), std::string::npos) << c.sections << ": " << error;
  }
  std::string error;
  const auto recipes =
      game::ParseRecipes("# a note\nok.json | 2 | Fine | 3 | 1 | 1 | R6\nbad.json | 3 | Short\n", error);
  EXPECT_TRUE(recipes.empty()) << "a tool handed the sound lines would lay part of the file";
  EXPECT_EQ(error.rfind("line 3, fields:", 0), 0u) << error;
  const game::LevelLoadResult unknown =
      game::LevelFromRecipe({.file = "x.json", .line = 7, .buildIndex = 2, .name = "X", .sections = "Z"});
  EXPECT_FALSE(unknown);
  EXPECT_EQ(unknown.error.rfind("line 7, sections: section 'Z'", 0), 0u) << unknown.error;
}

// A hint zone stands on the platform under the cursor, the design's volume height tall or as tall
// as the recipe asks: a climb's zone reaches over the wall, so the runner climbs inside it.
TEST(CourseRecipeTest, AHintZoneStandsOnThePlatformAsTallAsAsked) {
  const LevelDescription l = Lay("R6 T5,10,6 R3 K4 R6 T0,4");
  ASSERT_EQ(l.tutorialZones.size(), 2u);
  const float startTop = l.platforms.front().center.y + l.platforms.front().size.y * 0.5f;
  const CourseBox& climb = l.tutorialZones[0].volume;
  const CourseBox& wall = l.frontWalls.at(0);
  EXPECT_FLOAT_EQ(climb.center.y - climb.size.y * 0.5f, startTop);
  EXPECT_FLOAT_EQ(climb.size.y, 6.0f);
  EXPECT_GT(climb.center.z + climb.size.z * 0.5f, wall.center.z + wall.size.z * 0.5f) << "the zone ends past the wall";
  const CourseBox& above = l.tutorialZones[1].volume;
  EXPECT_FLOAT_EQ(above.center.y - above.size.y * 0.5f, startTop + 4.0f);
  EXPECT_FLOAT_EQ(above.size.y, game::CourseDesign{}.volumeHeight);
}

// A landing off the line leaves the straight line in the gap; a runner who does not steer falls.
TEST(CourseRecipeTest, ALandingOffTheLineMissesTheStraightLine) {
  const LevelDescription l = Lay("R6 C G3,0,2.5,4 R8");
  const CourseBox& landing = l.platforms.back();
  EXPECT_FLOAT_EQ(landing.center.x, 2.5f);
  EXPECT_FLOAT_EQ(landing.size.x, 4.0f);
  EXPECT_FALSE(Covers(landing, l.runnerStart.x));
  // The checkpoint just before the gap sends rivals to that landing and nowhere else.
  EXPECT_EQ(l.checkpoints.back().platforms, std::vector<int>{static_cast<int>(l.platforms.size()) - 1});
}

// A lane booster covers one side lane; everyone else still jumps the gap from an edge wall.
TEST(CourseRecipeTest, ALaneBoosterCoversOneSideAndAnEdgeWallLaunchesTheRest) {
  const LevelDescription l = Lay("R6 B4,0,-1 R8");
  ASSERT_EQ(l.obstacles.size(), 1u);
  const CourseBox& pad = l.obstacles[0].volume;
  const CourseBox& start = l.platforms.front();
  EXPECT_FLOAT_EQ(Left(pad), Left(start));
  EXPECT_LT(Right(pad), 0.0f);        // the middle lane has no pad
  ASSERT_EQ(l.edgeWalls.size(), 2u);  // beside the pad, and before the flag's narrow platform
  EXPECT_FLOAT_EQ(l.edgeWalls[0].size.x, start.size.x);
  EXPECT_NEAR(l.edgeWalls[0].center.z + l.edgeWalls[0].size.z * 0.5f, start.center.z + start.size.z * 0.5f, 0.5f);
}

// A wall block leaves one lane open on its side; the rest of the width must be climbed.
TEST(CourseRecipeTest, AWallBlockLeavesALaneOpenOnItsSide) {
  for (float side : {-1.0f, 1.0f}) {
    const LevelDescription l = Lay(side > 0 ? "R6 P4,1 R6" : "R6 P4,-1 R6");
    ASSERT_EQ(l.frontWalls.size(), 1u);
    const CourseBox& block = l.frontWalls[0];
    const CourseBox& platform = l.platforms.front();
    EXPECT_FLOAT_EQ(block.size.y, 4.0f);
    const float open = side > 0 ? Right(platform) - Right(block) : Left(block) - Left(platform);
    EXPECT_NEAR(open, 2.5f, 1e-4f) << side;
    EXPECT_TRUE(Covers(block, 0.0f)) << side;
  }
}

// A wall-run gap with a landing: a run-up and a landing against the wall, the checkpoint before
// the gap sending rivals to a target inside the wall (they stop pushing a unit short of a target,
// so they meet the wall on the way), and one on the landing giving them a target ahead again.
TEST(CourseRecipeTest, AWallRunLandingDrawsRivalsOntoTheWall) {
  for (float side : {-1.0f, 1.0f}) {
    const LevelDescription l = Lay(side > 0 ? "R6 W10,1,3 R8 G3" : "R6 W10,-1,3 R8 G3");
    ASSERT_EQ(l.sideWalls.size(), 1u);
    const CourseBox& wall = l.sideWalls[0];
    const float face = side > 0 ? Left(wall) : Right(wall);
    ASSERT_EQ(l.platforms.size(), 6u);  // start, run-up, target, landing, the platform after, the flag's
    const CourseBox& runUp = l.platforms[1];
    const CourseBox& target = l.platforms[2];
    const CourseBox& landing = l.platforms[3];
    EXPECT_NEAR(side > 0 ? Right(runUp) : Left(runUp), face, 1e-4f) << side;
    EXPECT_NEAR(side > 0 ? Right(landing) : Left(landing), face, 1e-4f) << side;
    EXPECT_TRUE(Left(target) > Left(wall) && Right(target) < Right(wall)) << side;
    EXPECT_GT(target.center.z, wall.center.z - wall.size.z * 0.5f);
    EXPECT_LT(target.center.z, wall.center.z + wall.size.z * 0.5f);
    const auto sendsTo = [&](int platform) {
      return std::any_of(l.checkpoints.begin(), l.checkpoints.end(),
                         [&](const game::CheckpointPlacement& c) { return c.platforms == std::vector<int>{platform}; });
    };
    EXPECT_TRUE(sendsTo(1)) << side;  // onto the run-up
    EXPECT_TRUE(sendsTo(2)) << side;  // over the gap, toward the wall
    EXPECT_TRUE(sendsTo(4)) << side;  // from the landing on
    // The mid-air jump comes late enough in the gap for the slide down the wall to show first.
    const CourseBox& midAir = l.edgeWalls[2];
    EXPECT_EQ(midAir.size.y, 6.0f);
    const float gapStart = runUp.center.z + runUp.size.z * 0.5f;
    EXPECT_GE(midAir.center.z + midAir.size.z * 0.5f - gapStart, 5.0f) << side;
  }
}

// Beside a side wall, short of its near end, a racer is off the course: there, and over the wall's
// top, it is taken back as from a fall before its rays can meet the wall's end and climb it. A
// racer whose middle is over a platform never reaches the volume.
TEST(CourseRecipeTest, OffTheCourseBesideASideWallIsAFall) {
  constexpr float kRadius = game::CourseDesign{}.racerRadius;
  constexpr float kFrontRaysReach = 0.75f;  // units ahead of a racer's middle
  for (float side : {-1.0f, 1.0f}) {
    const LevelDescription l = Lay(side > 0 ? "R6 W10,1,3 R8 G3" : "R6 W10,-1,3 R8 G3");
    ASSERT_EQ(l.sideWalls.size(), 1u);
    ASSERT_EQ(l.fallVolumes.size(), 1u) << side;
    const CourseBox& wall = l.sideWalls[0];
    const CourseBox& fall = l.fallVolumes[0];
    const float face = side > 0 ? Left(wall) : Right(wall);
    const float inner = side > 0 ? Left(fall) : Right(fall);
    EXPECT_NEAR(inner, face + side * kRadius, 1e-4f) << side;
    EXPECT_NEAR(side > 0 ? Right(fall) : Left(fall), side > 0 ? Right(wall) : Left(wall), 1e-4f) << side;
    const float nearEnd = wall.center.z - wall.size.z * 0.5f;
    EXPECT_LT(fall.center.z - fall.size.z * 0.5f, nearEnd - kFrontRaysReach - kRadius) << side;
    EXPECT_GE(fall.center.z + fall.size.z * 0.5f, wall.center.z + wall.size.z * 0.5f) << side;
    EXPECT_LT(fall.center.y - fall.size.y * 0.5f, wall.center.y - wall.size.y * 0.5f) << side;
    EXPECT_GT(fall.center.y + fall.size.y * 0.5f, wall.center.y + wall.size.y * 0.5f + 1.6f) << side;  // a racer on top
    for (const CourseBox& p : l.platforms) {
      const bool alongside = p.center.z + p.size.z * 0.5f > fall.center.z - fall.size.z * 0.5f &&
                             p.center.z - p.size.z * 0.5f < fall.center.z + fall.size.z * 0.5f;
      const float reach = side > 0 ? Right(p) + kRadius : Left(p) - kRadius;  // a racer's middle over the edge
      if (alongside && !Covers(wall, p.center.x)) {  // the rivals' target inside the wall is no floor
        EXPECT_LE(side * (reach - inner), 1e-4f) << side;
      }
    }
  }
}

// The flag stands on a platform no wider than the design's finish width: a course that ends wider
// gets a gap onto one, with a checkpoint before it that sends rivals across; one that ends narrow
// keeps its own last platform.
TEST(CourseRecipeTest, TheFlagStandsOnANarrowPlatform) {
  const float narrow = game::CourseDesign{}.finishWidth;
  const LevelDescription wide = Lay("R6 G3 R8");
  ASSERT_EQ(wide.platforms.size(), 3u);
  const CourseBox& flags = wide.platforms.back();
  EXPECT_FLOAT_EQ(flags.size.x, narrow);
  EXPECT_FLOAT_EQ(wide.finish.volumeSize.x, narrow);
  EXPECT_TRUE(Covers(flags, wide.finish.position.x));
  EXPECT_EQ(wide.checkpoints.back().platforms, std::vector<int>{2});
  EXPECT_GE(wide.finish.position.z - (flags.center.z - flags.size.z * 0.5f), 8.0f) << "down on it well before the flag";

  const LevelDescription ending = Lay("R6 C R3 G3,0,1,4 R8");
  ASSERT_EQ(ending.platforms.size(), 2u);
  EXPECT_FLOAT_EQ(ending.finish.volumeSize.x, 4.0f);
}

// However long the runs between sections, a section that starts far past the last checkpoint
// gets one of its own, so a fall costs seconds, not the race.
TEST(CourseRecipeTest, ASectionFarPastTheLastCheckpointGetsOne) {
  const LevelDescription l = Lay("R40 H R40 H R20 V R6");
  std::vector<float> z;
  for (const game::CheckpointPlacement& c : l.checkpoints) z.push_back(c.volume.center.z);
  std::sort(z.begin(), z.end());
  // The start's, one before each hurdle, one before the flag's narrow platform; the vault comes 29
  // units after the second hurdle's.
  ASSERT_EQ(z.size(), 5u);
  for (std::size_t i = 1; i < z.size(); ++i)
    EXPECT_LE(z[i] - z[i - 1], 55.0f) << i;  // the longest run and a section at most
}

}  // namespace
}  // namespace ll::test
