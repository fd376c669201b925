/*
 * Writes a broken copy of a level into a temporary directory and checks that a headless race on it
 * refuses to start. LEDGELINE_ASSETS carries the copy's location from the fixture to the race
 * code, and the destructor takes back both the variable and the directory. The process id in the
 * directory name keeps parallel test processes apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "game/headless/HeadlessRace.h"
#include "game/levels/LevelCatalogue.h"

namespace ll::test {
namespace {

// Level 5 with everything past its second platform moved 40 units on: a gap nobody can jump.
class UncrossableCourseTest : public ::testing::Test {
 protected:
  static constexpr int kLevel = 5;

  UncrossableCourseTest()
      : root_(std::filesystem::temp_directory_path() / ("ledgeline-gap-" + std::to_string(getpid()))) {
    Log::SetConsoleEnabled(false);
    game::LevelLoadResult level = game::DescribeLevel(kLevel);
    EXPECT_TRUE(level) << level.error;
    if (!level) return;
    // Platforms 0 and 1 stay put, so the hole opens between 1 and 2, the pair the expected message
    // names.
    for (std::size_t i = 2; i < level.level->platforms.size(); ++i) level.level->platforms[i].center.z += 40.0f;
    std::filesystem::create_directories(root_ / "levels");
    // The stream is a temporary, so the file is flushed and closed before the race reads it.
    std::ofstream(root_ / "levels" / game::LevelFileName(kLevel)) << game::WriteLevel(*level.level);
    setenv("LEDGELINE_ASSETS", root_.c_str(), 1);
  }
  ~UncrossableCourseTest() override {
    unsetenv("LEDGELINE_ASSETS");
    std::filesystem::remove_all(root_);
    Log::SetConsoleEnabled(true);
  }

  std::filesystem::path root_;
};

TEST_F(UncrossableCourseTest, AHeadlessRaceStopsAtOnceNamingTheGap) {
  const game::HeadlessRaceOptions options{.level = kLevel};
  const game::HeadlessRaceResult result = game::PlayHeadlessRace(options);
  EXPECT_FALSE(result.finished);
  EXPECT_EQ(result.raceSeconds, 0.0f);
  EXPECT_NE(result.courseFault.find(": no way from platform 1 to platform 2 at z = "), std::string::npos)
      << result.courseFault;
  EXPECT_EQ(game::WhyTheRaceStopped(options, result), result.courseFault);
  std::ostringstream out;
  EXPECT_EQ(game::RunHeadlessRace(options, out), 1);
  // With position 0, rfind matches only at the very start, which makes this a prefix check.
  EXPECT_EQ(out.str().rfind("result level=5 place=0 time=0.00 ", 0), 0u) << out.str();
}

}  // namespace
}  // namespace ll::test
