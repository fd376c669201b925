#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a run of the built game left, its two streams apart: a refusal belongs on stderr, and
// stdout is what scripts read.
struct Launch {
  int exitCode;
  std::string out;
  std::string err;
};

// A directory of its own for each run. The game's XDG_DATA_HOME and XDG_CONFIG_HOME point into it
// too, so a run that falls back to the user's data or settings folder writes here and not into
// the real one.
class Scratch {
 public:
  Scratch() : root_(fs::temp_directory_path() / ("ledgeline-cli-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ofstream(file()) << "not a directory\n";
    fs::create_directories(locked());
    fs::permissions(locked(), fs::perms::owner_read | fs::perms::owner_exec);
  }
  ~Scratch() {
    // A locked directory's contents cannot go until it is open again.
    std::error_code ignored;
    fs::permissions(locked(), fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  fs::path root() const { return root_; }
  fs::path file() const { return root_ / "file"; }          // a regular file
  fs::path data() const { return root_ / "data"; }          // the --data-dir a run may make
  fs::path userData() const { return root_ / "xdg"; }       // the "user's" data directory
  fs::path userConfig() const { return root_ / "config"; }  // the "user's" settings base folder
  fs::path locked() const { return root_ / "locked"; }      // a directory nobody may write in
  fs::path screenshot() const { return root_ / "shot.png"; }

  // `arguments` with each {tmp} replaced by this directory.
  std::string Expand(std::string arguments) const {
    for (std::size_t at; (at = arguments.find("{tmp}")) != std::string::npos;) {
      arguments.replace(at, 5, root_.string());
    }
    return arguments;
  }

  Launch RunGame(const std::string& arguments) const {
    const fs::path errFile = root_ / "stderr.txt";
    // The offscreen driver lets a window run on a machine without a display, as it does for the
    // screenshots; Mesa's software driver keeps allocations a sanitizer build would call leaks.
    const std::string command = "XDG_DATA_HOME='" + userData().string() + "' XDG_CONFIG_HOME='" +
                                userConfig().string() + "' SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '" +
                                LEDGELINE_APP_PATH + "' " + Expand(arguments) + " 2>'" + errFile.string() + "'";
    Launch run{-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    run.err = err.str();
    return run;
  }

 private:
  fs::path root_;
};

// One command line the game cannot do: the option the refusal must name, and a word it must
// also say (a bound, a path or the reason), with {tmp} for the scratch directory.
struct BadCommandLine {
  std::string arguments;
  std::string option;
  std::string alsoSays;
};

std::vector<BadCommandLine> BadCommandLines() {
  std::vector<BadCommandLine> cases = {
      // A race would run to its end whatever --frames says, so a count taken is seen at once.
      {"--headless --level 2 --autopilot --seed -1 --data-dir {tmp}/data", "--seed", "18446744073709551615"},
      {"--headless --level 2 --autopilot --seed 18446744073709551616 --data-dir {tmp}/data", "--seed",
       "18446744073709551615"},
      {"--headless --level 2 --autopilot --seed 3 --frames 9223372036854775807 --data-dir {tmp}/data", "--frames",
       "10000000"},
      {"--headless --level 2 --autopilot --seed 3 --frames 10000001 --data-dir {tmp}/data", "--frames", "10000000"},
      {"--headless --frames -1 --data-dir {tmp}/data", "--frames", "10000000"},
      {"--headless --level -1 --data-dir {tmp}/data", "--level", "from 0 to"},
      {"--headless --autoplay -1 --data-dir {tmp}/data", "--autoplay", "from 0 to"},
      {"--headless --autoplay 2147483647 --data-dir {tmp}/data", "--autoplay", "10000"},
      {"--headless --balance --levels 99999999999999999999 --data-dir {tmp}/data", "--levels", "1 to 1000"},
      {"--headless --balance --levels 2-99999999999 --data-dir {tmp}/data", "--levels", "1 to 1000"},
      {"--headless --balance --levels 5-3 --data-dir {tmp}/data", "--levels", "5-3"},
      {"--headless --balance --levels 2-x --data-dir {tmp}/data", "--levels", "2-x"},
      {"--headless --balance --levels 0 --data-dir {tmp}/data", "--levels", "1 to 1000"},
      {"--headless --level 0 --autopilot --data-dir {tmp}/data", "--level", "main menu"},
      {"--headless --screenshot {tmp}/shot.png --data-dir {tmp}/data", "--screenshot", "--headless"},
      {"--balance --levels 2 --seeds 1 --screenshot {tmp}/shot.png --data-dir {tmp}/data", "--screenshot", "--balance"},
      {"--screenshot '' --frames 1 --data-dir {tmp}/data", "--screenshot", "empty"},
      {"--headless --level 2 --autopilot --seed 3 --data-dir {tmp}/file", "--data-dir", "{tmp}/file"},
      {"--headless --level 2 --autopilot --seed 3 --data-dir {tmp}/file/progress", "--data-dir", "{tmp}/file/progress"},
      {"--headless --level 2 --autopilot --seed 3 --data-dir ''", "--data-dir", "empty"},
      {"--window 960 --frames 1 --data-dir {tmp}/data", "--window", "160 to 7680"},
      {"--window 159x540 --frames 1 --data-dir {tmp}/data", "--window", "160 to 7680"},
      {"--window 960x7681 --frames 1 --data-dir {tmp}/data", "--window", "160 to 7680"},
      {"--window 0x540 --frames 1 --data-dir {tmp}/data", "--window", "160 to 7680"},
      {"--window 960x540x2 --frames 1 --data-dir {tmp}/data", "--window", "960x540x2"},
      {"--headless --window 960x540 --frames 1 --data-dir {tmp}/data", "--window", "--headless"},
      {"--window ' 960x540' --frames 1 --data-dir {tmp}/data", "--window", "160 to 7680"},
      {"--window +960x+540 --frames 1 --data-dir {tmp}/data", "--window", "+960x+540"},
      // A leading zero once made an octal number of it: 010 frames were 8.
      {"--headless --frames 010 --data-dir {tmp}/data", "--frames", "'010'"},
      {"--headless --level 2 --autopilot --seed 0x10 --data-dir {tmp}/data", "--seed", "'0x10'"},
      {"--headless --level 02 --autopilot --data-dir {tmp}/data", "--level", "'02'"},
      // Options another mode of the game reads, which this one would silently drop.
      {"--headless --balance --autoplay 2 --levels 2 --seeds 1", "--autoplay", "balance report"},
      {"--headless --balance --level 2 --levels 2 --seeds 1", "--level", "--levels"},
      {"--headless --balance --levels 2 --seeds 1 --data-dir {tmp}/data", "--data-dir", "balance report"},
      {"--headless --level 2 --autopilot --levels 2 --data-dir {tmp}/data", "--levels", "--balance"},
      {"--headless --level 2 --autopilot --seeds 3 --data-dir {tmp}/data", "--seeds", "--balance"},
      {"--headless --autoplay 2 --level 2 --data-dir {tmp}/data", "--level", "main menu"},
      {"--headless --autoplay 2 --frames 100 --data-dir {tmp}/data", "--frames", "autoplay"},
      {"--headless --level 2 --press StartButton --data-dir {tmp}/data", "--press", "--headless"},
      {"--headless --level 2 --player idle --autopilot --data-dir {tmp}/data", "--player", "--autopilot"},
      // A picture that has nowhere to go is refused before the frames are run for it.
      {"--screenshot {tmp}/missing/shot.png --frames 1 --data-dir {tmp}/data", "--screenshot", "{tmp}/missing"},
      {"--screenshot {tmp}/file/shot.png --frames 1 --data-dir {tmp}/data", "--screenshot", "{tmp}/file"},
  };
  // The superuser writes in any directory, so only another account can meet a locked one.
  if (::geteuid() != 0) {
    cases.push_back(
        {"--headless --level 2 --autopilot --seed 3 --data-dir {tmp}/locked", "--data-dir", "{tmp}/locked"});
    cases.push_back(
        {"--screenshot {tmp}/locked/shot.png --frames 1 --data-dir {tmp}/data", "--screenshot", "{tmp}/locked"});
  }
  return cases;
}

// Each is refused before the game starts: one message on stderr naming the option, its bounds in
// plain short numbers, nothing for a script on stdout, and no saved progress or picture made.
TEST(CommandLineTest, WhatTheGameCannotDoIsRefusedWithAMessageNamingTheOption) {
  static const std::regex longNumber(R"(\d{21})");  // longer than any bound: 2^64-1 has 20 digits
  for (const BadCommandLine& bad : BadCommandLines()) {
    SCOPED_TRACE(bad.arguments);
    const Scratch scratch;

    const Launch run = scratch.RunGame(bad.arguments);

    EXPECT_GT(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(bad.option + ":", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(scratch.Expand(bad.alsoSays)), std::string::npos) << run.err;
    EXPECT_FALSE(std::regex_search(run.err, longNumber)) << run.err;
    EXPECT_FALSE(fs::exists(scratch.data()));
    EXPECT_FALSE(fs::exists(scratch.userData()));
    EXPECT_FALSE(fs::exists(scratch.userConfig()));
    EXPECT_FALSE(fs::exists(scratch.screenshot()));
    EXPECT_TRUE(fs::is_regular_file(scratch.file()));
    EXPECT_TRUE(fs::is_empty(scratch.locked()));
  }
}

// The command lines scripts run keep working, a seed at either end of its range included.
TEST(CommandLineTest, ValidCommandLinesStillRunAndKeepTheirProgressInTheDataDirectory) {
  struct Valid {
    std::string arguments;
    std::string out;  // a pattern for the whole of stdout
  };
  const Valid valid[] = {
      {"--headless --level 2 --autopilot --seed 3 --data-dir {tmp}/data",
       R"(result level=2 place=[1-9]\d* time=\d+\.\d\d finished=\d+/\d+ gold=\d+ saved_level=\d+\n)"},
      {"--headless --frames 1 --seed 0 --data-dir {tmp}/data", "ran 1 frames\n"},
      {"--headless --frames 1 --seed 18446744073709551615 --data-dir {tmp}/data", "ran 1 frames\n"},
      {"--headless --frames 0 --player expert --autopilot --data-dir {tmp}/data", "ran 0 frames\n"},
  };
  for (const Valid& run : valid) {
    SCOPED_TRACE(run.arguments);
    const Scratch scratch;
    const Launch result = scratch.RunGame(run.arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::regex_match(result.out, std::regex(run.out))) << result.out;
    EXPECT_TRUE(fs::is_regular_file(scratch.data() / "progress.sqlite"));
    EXPECT_FALSE(fs::exists(scratch.userData()));
  }
}

// The width and height of a PNG, from its header chunk; zeros when the file is not a PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) || head[1] != 'P' || head[2] != 'N' ||
      head[3] != 'G') {
    return {0, 0};
  }
  const auto bigEndian = [&head](std::size_t at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
           std::uint32_t{head[at + 3]};
  };
  return {bigEndian(16), bigEndian(20)};
}

// --window opens the window that size, as a screenshot of it shows.
TEST(CommandLineTest, TheWindowOpensAtTheSizeAsked) {
  const Scratch scratch;
  const Launch run = scratch.RunGame("--window 960x540 --screenshot {tmp}/shot.png --frames 1 --data-dir {tmp}/data");
  if (run.err.find("No display available") != std::string::npos ||
      run.err.find("No OpenGL ES 3.0 context") != std::string::npos) {
    GTEST_SKIP() << "no GL ES context on this machine: " << run.err;
  }
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(PngSize(scratch.screenshot()), (std::pair<std::uint32_t, std::uint32_t>{960, 540}));
}

// --level 0 in the window opens the main menu, as the game's first scene does; only a headless
// race has no use for it.
TEST(CommandLineTest, LevelZeroOpensTheMainMenuInTheWindow) {
  const Scratch scratch;
  const Launch run = scratch.RunGame("--level 0 --frames 1 --data-dir {tmp}/data");
  if (run.err.find("No display available") != std::string::npos ||
      run.err.find("No OpenGL ES 3.0 context") != std::string::npos) {
    GTEST_SKIP() << "no GL ES context on this machine: " << run.err;
  }
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("--level"), std::string::npos) << run.err;
}

// A button that is nowhere to be pressed fails the run at once: no picture of a window that never
// opened, and a non-zero exit for the script that asked for it.
TEST(CommandLineTest, APressOfAButtonThatIsNowhereFailsTheRun) {
  const Scratch scratch;
  const Launch run =
      scratch.RunGame("--press NoSuchButton --screenshot {tmp}/shot.png --frames 30 --data-dir {tmp}/data");
  if (run.err.find("No display available") != std::string::npos ||
      run.err.find("No OpenGL ES 3.0 context") != std::string::npos) {
    GTEST_SKIP() << "no GL ES context on this machine: " << run.err;
  }
  EXPECT_NE(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("No button named 'NoSuchButton' to press"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(scratch.screenshot()));
}

// A switch flipped in the window is kept in the settings file: in --data-dir when one is given,
// else in the user's settings folder, and never in the saved progress.
TEST(CommandLineTest, TheSettingsAreKeptInTheDataDirectoryOrWhereDesktopProgramsKeepSettings) {
  struct Case {
    std::string dataDir;  // empty: none given
    std::string settings;
    std::string progress;
  };
  const Case cases[] = {
      {"--data-dir {tmp}/data", "{tmp}/data/settings.json", "{tmp}/data/progress.sqlite"},
      {"", "{tmp}/config/ledgeline/settings.json", "{tmp}/xdg/ledgeline/progress.sqlite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataDir);
    const Scratch scratch;
    const Launch run = scratch.RunGame("--press SettingsButton --press MusicToggle --frames 5 " + c.dataDir);
    if (run.err.find("No display available") != std::string::npos ||
        run.err.find("No OpenGL ES 3.0 context") != std::string::npos) {
      GTEST_SKIP() << "no GL ES context on this machine: " << run.err;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::stringstream settings;
    settings << std::ifstream(scratch.Expand(c.settings)).rdbuf();
    EXPECT_NE(settings.str().find("\"music\": false"), std::string::npos) << settings.str();
    EXPECT_TRUE(fs::is_regular_file(scratch.Expand(c.progress)));
  }
}

}  // namespace
