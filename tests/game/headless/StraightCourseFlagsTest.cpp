#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "game/headless/BalanceReport.h"
#include "game/levels/LevelCatalogue.h"

namespace ll::test {
namespace {

// Level 2 laid as one straight platform to a near flag, nothing on it: steering changes nothing,
// and the field starting ahead of the runner stays ahead.
TEST(StraightCourseFlagsTest, AStraightCourseWhereSteeringChangesNothingIsFlagged) {
  constexpr int kLevel = 2;
  game::LevelLoadResult level = game::DescribeLevel(kLevel);
  ASSERT_TRUE(level) << level.error;
  game::LevelDescription& course = *level.level;
  course.platforms = {{{0.0f, -0.5f, 40.0f}, {9.0f, 1.0f, 90.0f}}};
  course.frontWalls.clear(), course.sideWalls.clear(), course.steps.clear(), course.obstacleBlocks.clear();
  course.obstacles.clear(), course.fallVolumes.clear(), course.edgeWalls.clear(), course.tutorialZones.clear();
  course.checkpoints.resize(1);
  course.checkpoints[0].platforms = {0};
  course.finish.position = {0.0f, 0.0f, 80.0f};  // on the platform's top

  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("ledgeline-straight-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "levels");
  std::ofstream(root / "levels" / game::LevelFileName(kLevel)) << game::WriteLevel(course);
  setenv("LEDGELINE_ASSETS", root.c_str(), 1);
  Log::SetConsoleEnabled(false);
  std::ostringstream out;
  game::RunBalanceReport({.firstLevel = kLevel, .lastLevel = kLevel, .seeds = 2, .workers = 2}, out, nullptr);
  Log::SetConsoleEnabled(true);
  unsetenv("LEDGELINE_ASSETS");
  std::filesystem::remove_all(root);

  std::istringstream lines(out.str());
  std::string line, expertLine;
  while (std::getline(lines, line)) {
    if (line.starts_with("balance level=2 player=expert ")) expertLine = line;
  }
  // The runner does finish, behind the field that starts ahead of it, steered or not.
  EXPECT_EQ(expertLine.find(" mean_time=0.00 "), std::string::npos) << out.str();
  EXPECT_TRUE(expertLine.ends_with(" steering=none expert=cannot_win")) << out.str();
}

}  // namespace
}  // namespace ll::test
