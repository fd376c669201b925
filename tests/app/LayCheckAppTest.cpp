#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/GeneratedPaces.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelGenerator.h"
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

// A recipe file the tool must not lay, or a command line it must not run: the message that names
// the fault and the exit code. Each recipe file starts with a sound line, so a tool that wrote as it
// read would leave ok.json behind.
struct BadLay {
  std::string recipes;    // recipes.txt of the levels folder
  std::string arguments;  // empty: the levels folder
  std::string says;
  int exitCode = 1;
};

const std::string kSound = "ok.json | 2 | Fine | 3 | 1 | 1 | R6\n";

const BadLay kBadLays[] = {
    {kSound + "../x.json | 2 | Out | 3 | 1 | 1 | R6\n", "", "recipes.txt line 2, file: \"../x.json\""},
    {kSound + "/tmp/ledgeline-lay-absolute.json | 2 | Abs | 3 | 1 | 1 | R6\n", "", "recipes.txt line 2, file:"},
    {kSound + "sub/x.json | 2 | Sub | 3 | 1 | 1 | R6\n", "", "recipes.txt line 2, file:"},
    {kSound + "recipes.txt | 2 | Self | 3 | 1 | 1 | R6\n", "", "recipes.txt line 2, file: \"recipes.txt\""},
    {kSound + ".json | 2 | Bare | 3 | 1 | 1 | R6\n", "", "recipes.txt line 2, file:"},
    {kSound + "# a note\nok.json | 3 | Again | 3 | 1 | 1 | R6\n", "", "line 3, file: ok.json is laid by line 1"},
    {kSound + "b.json | 2 | Wrap | 4294967301 | 1 | 1 | R6\n", "", "recipes.txt line 2, rivals: \"4294967301\""},
    {kSound + "b.json | 2 | Many | 33 | 1 | 1 | R6\n", "", "line 2, rivals: \"33\" is not a whole number from 0 to 32"},
    {kSound + "b.json | 2 | Half | 2.5 | 1 | 1 | R6\n", "", "line 2, rivals:"},
    {kSound + "b.json | 2x | Junk | 3 | 1 | 1 | R6\n", "", "line 2, build index: \"2x\""},
    {kSound + "b.json | 0 | Menu | 3 | 1 | 1 | R6\n", "", "line 2, build index:"},
    {kSound + "b.json | 99999999999 | Far | 3 | 1 | 1 | R6\n", "", "line 2, build index:"},
    {kSound + "b.json | 2 |  | 3 | 1 | 1 | R6\n", "", "line 2, name:"},
    {kSound + "b.json | 2 | Slow | 3 | 0.4 | 1 | R6\n", "", "line 2, pace: \"0.4\" is not a number from 0.5 to 1.5"},
    {kSound + "b.json | 2 | Junk | 3 | 1.0.0 | 1 | R6\n", "", "line 2, pace:"},
    {kSound + "b.json | 2 | Dark | 3 | 1 | nan | R6\n", "", "line 2, light:"},
    {kSound + "b.json | 2 | Bright | 3 | 1 | 9 | R6\n", "", "line 2, light:"},
    {kSound + "b.json | 2 | Hint | 3 | 1 | 1 | R6 T1e30,8 R6\n", "", "line 2, sections: section 'T1e30,8'"},
    {kSound + "b.json | 2 | Hint | 3 | 1 | 1 | R6 T1.5,8 R6\n", "", "line 2, sections: section 'T1.5,8'"},
    {kSound + "b.json | 2 | Comma | 3 | 1 | 1 | R6 G3, R6\n", "", "line 2, sections: section 'G3,'"},
    {kSound + "b.json | 2 | Huge | 3 | 1 | 1 | R6 R1e30\n", "", "line 2, sections: section 'R1e30'"},
    {kSound + "b.json | 2 | Long | 3 | 1 | 1 | R6 R60000 R60000\n", "",
     "line 2, sections: lay a level the game would refuse"},
    {kSound + "b.json | 2 | Short\n", "", "line 2, fields: 3 found"},
    {"", "", "recipes.txt holds no recipe"},
    {"# only notes\n\n", "", "recipes.txt holds no recipe"},
    {kSound, "--generated abc", "--generated: 'abc' is not a build index", 2},
    {kSound, "--generated -1", "--generated: '-1' is not a build index", 2},
    {kSound, "--generated 99999999999", "--generated: '99999999999' is not a build index", 2},
    {kSound, "--pace-generated /no-such-ledgeline-folder 5-20", "'5-20' is not a range of generated build indices", 2},
    {kSound, "--pace-generated /no-such-ledgeline-folder 20-14", "'20-14' is not a range of generated", 2},
    {kSound, "--pace-generated /no-such-ledgeline-folder 14-x", "'14-x' is not a range of generated", 2},
    {kSound, "--pace-generated /no-such-ledgeline-folder", "/no-such-ledgeline-folder is not a folder", 2},
};

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each is refused with one line naming the recipe file, the line and the field, and the tool writes
// nothing: not the sound lines before the fault, not outside the levels folder, not the recipes.
TEST(LayCheckAppTest, ABadRecipeFileOrIndexIsRefusedAndNothingIsWritten) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("ledgeline-lay-recipes-" + std::to_string(getpid()));
  for (const BadLay& bad : kBadLays) {
    SCOPED_TRACE(bad.recipes + "|" + bad.arguments);
    fs::remove_all(root);
    const fs::path levels = root / "levels";
    fs::create_directories(levels);
    std::ofstream(levels / "recipes.txt") << bad.recipes;

    const GameRun run = RunLay(bad.arguments.empty() ? levels.string() : bad.arguments);

    EXPECT_EQ(run.exitCode, bad.exitCode) << run.output;
    EXPECT_NE(run.output.find(bad.says), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) left.push_back(entry.path());
    EXPECT_EQ(left, (std::vector<fs::path>{levels, levels / "recipes.txt"})) << run.output;
    EXPECT_EQ(FileText(levels / "recipes.txt"), bad.recipes);
  }
  EXPECT_FALSE(fs::exists("/tmp/ledgeline-lay-absolute.json"));
  fs::remove_all(root);
}

// The sound recipes lay their files and say so, one line each.
TEST(LayCheckAppTest, SoundRecipesLayEveryFileTheyName) {
  namespace fs = std::filesystem;
  const fs::path levels = fs::temp_directory_path() / ("ledgeline-lay-sound-" + std::to_string(getpid()));
  fs::remove_all(levels);
  fs::create_directories(levels);
  std::ofstream(levels / "recipes.txt") << "# note\n" << kSound << "two.json | 3 | Two | 0 | 1.2 | 0 | R6 T6,8 G3 R8\n";

  const GameRun run = RunLay(levels.string());

  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("ok.json: Fine"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("two.json: Two"), std::string::npos) << run.output;
  for (const char* file : {"ok.json", "two.json"}) {
    const game::LevelLoadResult laid = game::LoadLevelFile(levels / file);
    EXPECT_TRUE(laid) << laid.error;
  }
  fs::remove_all(levels);
}

// Measuring one generated level's field adds its pace to the table and keeps the paces measured
// before for other levels; a damaged line of the old table is named and dropped.
TEST(LayCheckAppTest, PaceGeneratedMeasuresTheRangeAndKeepsTheRestOfTheTable) {
  namespace fs = std::filesystem;
  const fs::path levels = fs::temp_directory_path() / ("ledgeline-lay-paces-" + std::to_string(getpid()));
  fs::remove_all(levels);
  fs::create_directories(levels);
  std::ofstream(levels / "generated-paces.txt") << "# measured before\n40 1.050\n41 fast\n";

  const GameRun run = RunLay("--pace-generated " + levels.string() + " 14-14");

  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("generated-paces.txt line 3: not a build index and a pace"), std::string::npos)
      << run.output;
  std::string faults;
  const game::PaceTable paces = game::ParsePaceTable(FileText(levels / "generated-paces.txt"), "table", faults);
  EXPECT_EQ(faults, "");
  ASSERT_EQ(paces.size(), 2u);
  EXPECT_FLOAT_EQ(paces.at(40), 1.05f);
  EXPECT_NE(paces.at(14), game::GenerateLevel(14).rivalPace) << "the field's pace was never measured";
  fs::remove_all(levels);
}

}  // namespace
}  // namespace ll::test
