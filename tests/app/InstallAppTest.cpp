#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "tests/app/GameRun.h"

namespace {

namespace fs = std::filesystem;
using ll::test::GameRun;
using ll::test::RunProgram;

const std::string kAppId = LEDGELINE_APP_ID;
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// A PNG's width and height, read from its header (big-endian, after the signature and the
// header chunk's length and type); zero when the file is no PNG.
std::pair<unsigned, unsigned> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char bytes[24] = {};
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes) || std::string(bytes + 1, bytes + 4) != "PNG")
    return {0, 0};
  const auto word = [&](int at) {
    return unsigned(bytes[at]) << 24 | unsigned(bytes[at + 1]) << 16 | unsigned(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  return {word(16), word(20)};
}

// The build's install rules run into a prefix of the test's own, as a player or a package would.
class InstallAppTest : public ::testing::Test {
 protected:
  InstallAppTest() : root_(fs::temp_directory_path() / ("ledgeline-install-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(elsewhere());
    const GameRun install = RunProgram(
        LEDGELINE_CMAKE_COMMAND, std::string("--install ") + LEDGELINE_BUILD_DIR + " --prefix " + prefix().string());
    EXPECT_EQ(install.exitCode, 0) << install.output;
  }
  ~InstallAppTest() override { fs::remove_all(root_); }

  fs::path prefix() const { return root_ / "prefix"; }
  fs::path elsewhere() const { return root_ / "elsewhere"; }
  fs::path installedLevels() const { return prefix() / "share" / "ledgeline" / "levels"; }

  // The installed game started from a folder with no courses in it or above it, with no override
  // unless one is given.
  GameRun RunInstalled(const std::string& arguments, const std::string& assetsOverride = "") const {
    const std::string environment =
        assetsOverride.empty() ? "env -u LEDGELINE_ASSETS" : "env LEDGELINE_ASSETS=" + assetsOverride;
    return RunProgram(
        "cd " + elsewhere().string() + " && " + environment + " " + (prefix() / "bin" / "ledgeline").string(),
        arguments);
  }

  std::set<std::string> InstalledFiles() const {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix())) {
      if (!entry.is_directory()) files.insert(fs::relative(entry.path(), prefix()).string());
    }
    return files;
  }

 private:
  fs::path root_;
};

// The game, every course it reads (not the designers' recipes) and what a desktop shows of it,
// each in its usual folder, and nothing else.
TEST_F(InstallAppTest, TheInstallHoldsTheGameItsCoursesAndItsDesktopFiles) {
  std::set<std::string> expected{
      "bin/ledgeline",
      "share/applications/" + kAppId + ".desktop",
      "share/metainfo/" + kAppId + ".metainfo.xml",
      "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
      "share/man/man6/ledgeline.6.gz",
      "share/doc/ledgeline/copyright",
      "share/doc/ledgeline/changelog.gz",
      "share/ledgeline/levels/generated-paces.txt",
  };
  for (int size : kIconSizes) {
    const std::string side = std::to_string(size);
    expected.insert("share/icons/hicolor/" + side + "x" + side + "/apps/" + kAppId + ".png");
  }
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(LEDGELINE_SOURCE_DIR) / "assets" / "levels")) {
    if (entry.path().extension() == ".json")
      expected.insert("share/ledgeline/levels/" + entry.path().filename().string());
  }
  EXPECT_EQ(InstalledFiles(), expected);
  EXPECT_NE(fs::status(prefix() / "bin" / "ledgeline").permissions() & fs::perms::others_exec, fs::perms::none);
}

// Each bitmap is as large as its folder says: icon themes pick the file by the folder's name.
TEST_F(InstallAppTest, EachIconIsTheSizeItsFolderNames) {
  for (int size : kIconSizes) {
    const std::string side = std::to_string(size);
    const fs::path icon = prefix() / "share/icons/hicolor" / (side + "x" + side) / "apps" / (kAppId + ".png");
    EXPECT_EQ(PngSize(icon), std::make_pair(unsigned(size), unsigned(size))) << icon;
  }
}

// Which courses the installed game races: a damaged copy shows which file it read.
struct CourseSource {
  const char* name;
  bool damageInstalledCourse;
  bool overrideWithSourceTree;  // LEDGELINE_ASSETS names the source tree's assets
  bool races;
};

class InstalledCourseTest : public InstallAppTest, public ::testing::WithParamInterface<CourseSource> {};

TEST_P(InstalledCourseTest, TheInstalledGameRacesTheCoursesFoundFromItsOwnFolder) {
  const CourseSource source = GetParam();
  const fs::path course = installedLevels() / "level02.json";
  if (source.damageInstalledCourse) std::ofstream(course, std::ios::trunc) << "{ not a course";
  const std::string assets = source.overrideWithSourceTree ? std::string(LEDGELINE_SOURCE_DIR) + "/assets" : "";
  const GameRun run =
      RunInstalled("--headless --level 2 --autopilot --seed 3 --data-dir " + (elsewhere() / "data").string(), assets);

  // A course that does not load still prints a line, with no place and nobody finished.
  static const std::regex resultLine(
      R"(result level=2 place=[1-9]\d* time=\d+\.\d\d finished=\d+/\d+ gold=\d+ saved_level=\d+)");
  EXPECT_EQ(std::regex_search(run.output, resultLine), source.races) << run.output;
  EXPECT_EQ(run.exitCode == 0, source.races) << run.output;
  // A course that failed names the file it came from: the installed one.
  if (!source.races) {
    EXPECT_NE(run.output.find(course.string()), std::string::npos) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, InstalledCourseTest,
                         ::testing::Values(CourseSource{"Installed", false, false, true},
                                           CourseSource{"InstalledDamaged", true, false, false},
                                           CourseSource{"OverrideWinsOverTheDamagedInstall", true, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(VersionAppTest, PrintsTheNameAndVersionOnOneLineAndStartsNoGame) {
  const fs::path data = fs::temp_directory_path() / ("ledgeline-version-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const GameRun run = ll::test::RunGame("--version --data-dir " + data.string(), ll::test::GameLog::Dropped);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, std::string("Ledgeline ") + ll::build_settings::kVersion + "\n");
  EXPECT_TRUE(std::regex_match(run.output, std::regex(R"(Ledgeline \d+\.\d+\.\d+\n)"))) << run.output;
  EXPECT_FALSE(fs::exists(data));
}

}  // namespace
