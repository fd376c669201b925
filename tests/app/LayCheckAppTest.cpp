#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/levels/LevelCatalogue.h"
#include "tests/app/GameRun.h"

namespace ll::test {
namespace {

GameRun RunLay(const std::string& arguments) { return RunProgram(LEDGELINE_LAY_PATH, arguments); }

// The designers' check: the shipped levels pass in silence, a level with a gap nobody can jump
// names it and fails, a file that does not load says why and fails.
TEST(LayCheckAppTest, CheckNamesEveryGapNoRacerCanCross) {
  EXPECT_EQ(RunLay("--check").exitCode, 0);
  EXPECT_EQ(RunLay("--check").output, "");

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ledgeline-lay-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  game::LevelLoadResult level = game::DescribeLevel(3);
  ASSERT_TRUE(level) << level.error;
  for (std::size_t i = 2; i < level.level->platforms.size(); ++i) level.level->platforms[i].center.z += 40.0f;
  const std::filesystem::path gap = dir / "gap.json", damaged = dir / "damaged.json";
  std::ofstream(gap) << game::WriteLevel(*level.level);
  std::ofstream(damaged) << "{ not a level";

  const GameRun withGap = RunLay("--check " + gap.string());
  EXPECT_EQ(withGap.exitCode, 1);
  EXPECT_EQ(withGap.output.rfind(gap.string() + ": no way from platform 1 to platform 2 at z = ", 0), 0u)
      << withGap.output;
  const GameRun broken = RunLay("--check " + damaged.string());
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.output.find("damaged.json"), std::string::npos) << broken.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ll::test
