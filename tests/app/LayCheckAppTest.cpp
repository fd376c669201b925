#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "game/levels/LevelCatalogue.h"

namespace ll::test {
namespace {

struct LayRun {
  int exitCode;
  std::string output;
};

LayRun RunLay(const std::string& arguments) {
  FILE* pipe = popen((std::string(LEDGELINE_LAY_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, {}};
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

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

  const LayRun withGap = RunLay("--check " + gap.string());
  EXPECT_EQ(withGap.exitCode, 1);
  EXPECT_EQ(withGap.output.rfind(gap.string() + ": no way from platform 1 to platform 2 at z = ", 0), 0u)
      << withGap.output;
  const LayRun broken = RunLay("--check " + damaged.string());
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.output.find("damaged.json"), std::string::npos) << broken.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ll::test
