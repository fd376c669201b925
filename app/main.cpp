// The ledgeline executable. `--headless` runs the game without a window at a fixed frame time;
// otherwise it opens the game's window, and `--screenshot FILE` saves the last frame as a PNG.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "app/host/Host.h"
#include "engine/core/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/prefs/KeyValueStore.h"
#include "engine/prefs/SaveLock.h"
#include "engine/prefs/SettingsFile.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIEventSystem.h"
#include "game/BuildList.h"
#include "game/autopilot/AutoplayDriver.h"
#include "game/headless/BalanceReport.h"
#include "game/headless/HeadlessAutoplay.h"
#include "game/headless/HeadlessRace.h"
#include "game/headless/HeadlessSession.h"
#include "game/progress/BuildIndices.h"

namespace {

// The longest run --frames asks for: about 46 hours at 60 frames/s. A larger count is a slip of
// the keyboard or a wrapped number, and the run would look like a hang.
constexpr long kMostFrames = 10'000'000;

// A whole number in plain decimal digits, or nothing when the text is none or does not fit in T.
// Nothing else is taken: no sign, space or '+', and no leading zero, which strtol reads as octal
// ("010" is 8); no count, seed or size ever needs one.
template <typename T>
std::optional<T> ReadWholeNumber(const std::string& text) {
  const bool digitsOnly =
      !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  if (!digitsOnly || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  return ll::WholeNumber<T>(text);
}

// Takes a whole number from `least` to `most` and hands it on in decimal. CLI11's NonNegativeNumber
// compares as double and prints its bound, the largest double, with all of its 309 digits.
template <typename T>
CLI::Validator WholeNumberFrom(T least, T most) {
  const std::string bounds = std::to_string(least) + " to " + std::to_string(most);
  return CLI::Validator(
      [least, most, bounds](std::string& text) {
        const std::optional<T> value = ReadWholeNumber<T>(text);
        if (!value || *value < least || *value > most) return "'" + text + "' is not a whole number from " + bounds;
        text = std::to_string(*value);
        return std::string{};
      },
      bounds);
}

// An empty path names nothing: an empty --data-dir would mean the user's own data, an empty
// --screenshot would write no picture.
CLI::Validator NotEmpty(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) { return text.empty() ? "an empty path names no " + what : std::string{}; }, "");
}

// A session of a day's play at most; more would only look like a hang.
constexpr int kMostAutoplayRaces = 10000;

struct Options {
  bool headless = false;
  long frames = 0;
  std::uint64_t seed = 1;
  float frameSeconds = 1.0f / 60.0f;
  std::string dataDir;  // empty: the user's data directory
  int level = -1;       // with --headless: race this build index to the end
  bool autopilot = false;
  std::string player;           // with --headless: idle, casual or expert; --autopilot is the expert
  int autoplay = -1;            // with --headless: play this many races from the main menu on
  bool balance = false;         // with --headless: the balance report
  std::string levels = "2-13";  // the report's build indices, "A-B" or "A"
  int seeds = 20;               // the report's seeds per level and player
};

// The balance report's build indices: a level's races take a second or so on each core.
constexpr int kLastReportedLevel = 1000;

// "A-B" or "A" into the report's first and last build index; false when it names no range.
bool ParseLevelRange(const std::string& text, ll::game::BalanceOptions& report) {
  const std::size_t dash = text.find('-');
  const std::optional<int> first = ReadWholeNumber<int>(text.substr(0, dash));
  const std::optional<int> last = dash == std::string::npos ? first : ReadWholeNumber<int>(text.substr(dash + 1));
  if (!first || !last || *first < 1 || *last < *first || *last > kLastReportedLevel) return false;
  report.firstLevel = *first;
  report.lastLevel = *last;
  return true;
}

// Checks --levels where every other option is checked, so a bad range exits as they do.
CLI::Validator LevelRange() {
  const std::string bounds = "1 to " + std::to_string(kLastReportedLevel);
  return CLI::Validator(
      [bounds](std::string& text) {
        ll::game::BalanceOptions unused;
        if (ParseLevelRange(text, unused)) return std::string{};
        return "'" + text + "' is not a build index or a range such as 2-13 within " + bounds;
      },
      bounds);
}

// The window's sides in points: from a thumbnail to an 8K screen. Outside that, the number is a
// slip, and SDL would open whatever it could instead.
constexpr int kSmallestWindowSide = 160;
constexpr int kLargestWindowSide = 7680;

// "WxH" into the window's width and height; false when it names no size within the bounds.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const std::size_t times = text.find('x');
  if (times == std::string::npos) return false;
  const std::optional<int> w = ReadWholeNumber<int>(text.substr(0, times));
  const std::optional<int> h = ReadWholeNumber<int>(text.substr(times + 1));
  const auto fits = [](const std::optional<int>& side) {
    return side && *side >= kSmallestWindowSide && *side <= kLargestWindowSide;
  };
  if (!fits(w) || !fits(h)) return false;
  width = *w;
  height = *h;
  return true;
}

CLI::Validator WindowSize() {
  const std::string bounds = std::to_string(kSmallestWindowSide) + " to " + std::to_string(kLargestWindowSide);
  return CLI::Validator(
      [bounds](std::string& text) {
        int width = 0, height = 0;
        if (ParseWindowSize(text, width, height)) return std::string{};
        return "'" + text + "' is not a window size such as 960x540 with sides from " + bounds;
      },
      bounds);
}

int RunBalance(const Options& options) {
  ll::game::BalanceOptions report{.seeds = options.seeds, .progressBar = isatty(STDERR_FILENO) == 1};
  ParseLevelRange(options.levels, report);  // checked with the other options
  return ll::game::RunBalanceReport(report, std::cout, report.progressBar ? &std::cerr : nullptr);
}

// Why `directory` cannot keep the saved progress, or empty when it can; makes the directory when it
// is missing, as opening the store would. The store falls back to memory when it cannot keep its
// file, which suits a machine without a home but would hide a mistyped --data-dir: the player
// would race on and lose every coin at the end.
std::string WhyNoProgressCanBeKeptIn(const std::filesystem::path& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(directory, error);
  if (fs::exists(status) && !fs::is_directory(status)) return directory.string() + " is not a directory";
  fs::create_directories(directory, error);
  if (error) return "cannot make the directory " + directory.string() + " (" + error.message() + ")";
  const fs::path store = directory / ll::DataDirectory::kStoreFileName;
  const fs::file_status storeStatus = fs::status(store, error);
  const bool hasStore = fs::exists(storeStatus);
  if (hasStore && (!fs::is_regular_file(storeStatus) || access(store.c_str(), R_OK) != 0)) {
    return "cannot use " + store.string() + " as the saved progress";
  }
  // The store writes its journal next to its file, so the directory itself must take new files.
  // A save already there is still played with when it cannot (the game says it is not saving).
  if (!hasStore && access(directory.c_str(), W_OK | X_OK) != 0) {
    return "cannot write in the directory " + directory.string() + " (" + std::strerror(errno) + ")";
  }
  return {};
}

// The saved progress lives in `--data-dir`, else in the folder the platform keeps it in (empty
// when the machine names none).
std::filesystem::path SavedProgressDirectory(const Options& options) {
  return options.dataDir.empty() ? ll::host::SavedProgressFolder() : std::filesystem::path(options.dataDir);
}

// The run's engine plays with the saved progress; the file closes when the last holder lets go of it.
std::shared_ptr<ll::KeyValueStore> OpenSavedProgress(const Options& options) {
  return ll::DataDirectory::OpenStore(SavedProgressDirectory(options));
}

// A second game on a save that a running one holds quits before it reads a coin: the two would
// each add their races' coins to the balance they read, and one of them would lose its coins.
int RefuseSecondGame(const ll::SaveLock& lock, bool windowed) {
  std::string message = "Ledgeline is already running with this progress";
  if (lock.holder() > 0) message += " (process " + std::to_string(lock.holder()) + ")";
  std::cerr << message << std::endl;
  if (windowed) ll::ShowMessageBeforeQuitting("Ledgeline", message);
  return 1;
}

// The player's settings live in `--data-dir` too (a run given one leaves the user's own files
// alone), else where the platform keeps them. Headless runs neither sound nor vibrate:
// they keep their switches in memory and never touch the file.
std::shared_ptr<ll::SettingsFile> OpenSettings(const Options& options) {
  const std::filesystem::path folder =
      options.dataDir.empty() ? ll::host::SettingsFolder() : std::filesystem::path(options.dataDir);
  return ll::SettingsFile::InFolder(folder);
}

// Who holds the stick in a headless race: --player names one, --autopilot is the expert, and
// nobody steers without either.
ll::game::PlayerModel SeatedPlayer(const Options& options) {
  if (const auto named = ll::game::PlayerModelNamed(options.player)) return *named;
  return options.autopilot ? ll::game::PlayerModel::Expert : ll::game::PlayerModel::Idle;
}

// Autoplay has always raced with the autopilot; --player seats another.
ll::game::PlayerModel SeatedAutoplayer(const Options& options) {
  return ll::game::PlayerModelNamed(options.player).value_or(ll::game::PlayerModel::Expert);
}

int RunHeadless(const Options& options, std::shared_ptr<ll::KeyValueStore> store) {
  ll::Engine engine({.randomSeed = options.seed});
  ll::game::UseHeadlessPlatform(engine, std::move(store));
  ll::game::InstallBuildList(engine.sceneManager());
  if (engine.sceneManager().HasScene(0)) engine.sceneManager().LoadNow(0);
  for (long i = 0; i < options.frames; ++i) engine.Tick(options.frameSeconds);
  std::printf("ran %ld frames\n", options.frames);
  return 0;
}

// `--autopilot` in the window: the attract demo, and screenshots of a race under way or of its
// end window. The driver presses on as the headless session does, but lets a watcher see the menu
// and the coins counted first, so the demo goes on from race to race.
constexpr ll::game::AutoplayPace kAttractDemoPace{.menuSeconds = 4.0, .endWindowSeconds = 2.0};

// `--hide NAME`: every frame switches off the objects of these names, so a picture check can see
// what a part of the interface adds to the picture (the rival labels, the training hints).
class ObjectHider {
 public:
  explicit ObjectHider(std::vector<std::string> names) : names_(std::move(names)) {}

  void AfterFrame() {
    for (const std::string& name : names_) {
      while (ll::GameObject* object = ll::GameObject::Find(name)) object->SetActive(false);
    }
  }

 private:
  std::vector<std::string> names_;
};

// `--press NAME`: the first frame after the first scene started presses these interface buttons
// in order, so a screenshot can show a window that opens from a button (the character window).
// A name no button has ends the run at once, and the run fails: a picture of a window that never
// opened, or a test that pressed nothing, would pass for what was asked.
class ButtonPresser {
 public:
  explicit ButtonPresser(std::vector<std::string> names) : names_(std::move(names)) {}

  void AfterFrame() {
    if (done_) return;
    done_ = true;
    for (const std::string& name : names_) {
      if (ll::UIEventSystem::PressButton(name)) continue;
      ll::Log::Error("No button named '" + name + "' to press");
      missed_ = true;
      ll::Application::Quit();
      return;
    }
  }
  bool missed() const { return missed_; }

 private:
  std::vector<std::string> names_;
  bool done_ = false;
  bool missed_ = false;
};

// Why no picture can be written at `file`, or empty when it can. Asked before the run, so a
// mistyped folder costs no minutes of frames for a picture that is never kept.
std::string WhyNoPictureCanBeWrittenAt(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code error;
  if (!fs::is_directory(folder, error)) return "there is no folder " + folder.string() + " to write the picture in";
  if (fs::is_directory(file, error)) return file.string() + " is a folder, not a picture file";
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot write in the folder " + folder.string() + " (" + std::strerror(errno) + ")";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Ledgeline: a parkour racing game"};
  app.set_version_flag("--version", std::string("Ledgeline ") + ll::build_settings::kVersion,
                       "Print the game's version and exit");
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window");
  const CLI::Option* frames = app.add_option("--frames", options.frames, "Number of frames to run")
                                  ->transform(WholeNumberFrom(0L, kMostFrames));
  app.add_option("--seed", options.seed, "Seed of the game's random choices")
      ->transform(WholeNumberFrom(std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()));
  const CLI::Option* dataDir = app.add_option("--data-dir", options.dataDir,
                                              "Directory of the saved progress (default: the user's data directory)")
                                   ->check(NotEmpty("directory (leave --data-dir out for the user's data directory)"));
  const CLI::Option* level =
      app.add_option("--level", options.level, "Open this build index; with --headless, play a whole race of it")
          ->transform(WholeNumberFrom(0, std::numeric_limits<int>::max()));
  app.add_flag("--autopilot", options.autopilot, "Let the autopilot steer the runner");
  app.add_option("--player", options.player, "With --headless: who steers the runner (idle, novice, casual or expert)")
      ->check(CLI::IsMember({"idle", "novice", "casual", "expert"}));
  const CLI::Option* autoplay =
      app.add_option("--autoplay", options.autoplay, "With --headless, play this many races from the main menu on")
          ->transform(WholeNumberFrom(0, kMostAutoplayRaces));
  app.add_flag("--balance", options.balance, "Race levels x seeds x players without a window and report the balance");
  const CLI::Option* levels =
      app.add_option("--levels", options.levels, "Build indices of the balance report, such as 2-13")
          ->check(LevelRange());
  const CLI::Option* seeds =
      app.add_option("--seeds", options.seeds, "Seeds per level and player in the balance report")
          ->transform(WholeNumberFrom(1, 10000));
  std::string screenshot;
  app.add_option("--screenshot", screenshot, "Write the last frame to this PNG file (needs --frames)")
      ->check(NotEmpty("file"));
  std::vector<std::string> presses;
  app.add_option("--press", presses, "Press this interface button once the first scene has started (repeatable)");
  std::vector<std::string> hidden;
  app.add_option("--hide", hidden, "Switch off the objects of this name in every frame (repeatable)");
  std::string windowSize;
  app.add_option("--window", windowSize, "Open the window this many points wide and high, such as 960x540")
      ->check(WindowSize());
  // Options that are each fine alone but ask together for what no run does, or that the mode asked
  // for would silently drop.
  app.callback([&] {
    const auto refuseWhen = [](bool refused, const char* option, const std::string& why) {
      if (refused) throw CLI::ValidationError(option, why);
    };
    const auto given = [](const CLI::Option* option) { return option->count() > 0; };
    const std::string windowless = options.headless ? "--headless" : "--balance";
    const bool noWindow = options.headless || options.balance;
    refuseWhen(noWindow && !screenshot.empty(), "--screenshot",
               "a screenshot needs the window, and " + windowless + " runs without one");
    refuseWhen(noWindow && !windowSize.empty(), "--window",
               "a window size needs the window, and " + windowless + " runs without one");
    refuseWhen(noWindow && !presses.empty(), "--press",
               "pressing a button needs the window, and " + windowless + " runs without one");
    refuseWhen(options.headless && options.level == ll::game::kMainMenuBuildIndex, "--level",
               "0 is the main menu, not a race; the levels start at 1");
    refuseWhen(options.balance && given(autoplay), "--autoplay",
               "the balance report races levels of its own, not an autoplay session");
    refuseWhen(options.balance && given(level), "--level", "the balance report races the build indices --levels names");
    refuseWhen(options.balance && given(dataDir), "--data-dir",
               "the balance report keeps no saved progress: each of its races keeps its own in memory");
    refuseWhen(!options.balance && given(levels), "--levels",
               "only the balance report (--balance) races a range of levels");
    refuseWhen(!options.balance && given(seeds), "--seeds",
               "only the balance report (--balance) races seeds per level");
    refuseWhen(given(autoplay) && given(level), "--level",
               "an autoplay session starts at the main menu and plays the saved level on");
    refuseWhen(given(autoplay) && given(frames), "--frames", "an autoplay session plays every race to its end");
    refuseWhen(options.autopilot && !options.player.empty() && options.player != "expert", "--player",
               "--autopilot seats the expert at the stick, and --player " + options.player + " seats another player");
    if (!screenshot.empty()) {
      const std::string why = WhyNoPictureCanBeWrittenAt(screenshot);
      refuseWhen(!why.empty(), "--screenshot", why);
    }
  });
  CLI11_PARSE(app, argc, argv);

  // The report runs headless whether or not --headless is given, and its workers each keep their
  // progress in memory: a player's saved game is not touched.
  if (options.balance) return RunBalance(options);
  if (!options.dataDir.empty()) {
    if (const std::string why = WhyNoProgressCanBeKeptIn(options.dataDir); !why.empty()) {
      return app.exit(CLI::ValidationError("--data-dir", why));
    }
  }
  // Held until the game ends, on a platform that can run two games on one save (docs/hosts.md).
  std::optional<ll::SaveLock> saveLock;
  if (const std::filesystem::path directory = SavedProgressDirectory(options);
      ll::host::LocksSavedProgress() && !directory.empty()) {
    saveLock.emplace(ll::SaveLock::Take(directory));
    if (saveLock->state() == ll::SaveLock::State::HeldElsewhere) return RefuseSecondGame(*saveLock, !options.headless);
  }
  if (options.headless) {
    std::shared_ptr<ll::KeyValueStore> store = OpenSavedProgress(options);
    if (options.autoplay >= 0) {
      return ll::game::RunHeadlessAutoplay(
          {.races = options.autoplay, .seed = options.seed, .player = SeatedAutoplayer(options), .store = store},
          std::cout);
    }
    if (options.level >= 0) {
      return ll::game::RunHeadlessRace(
          {.level = options.level, .seed = options.seed, .player = SeatedPlayer(options), .store = store}, std::cout);
    }
    return RunHeadless(options, store);
  }
  if (!screenshot.empty() && options.frames == 0) options.frames = 1;
  int windowWidth = 0, windowHeight = 0;
  if (!windowSize.empty()) ParseWindowSize(windowSize, windowWidth, windowHeight);  // checked with the other options
  auto autopilot = std::make_shared<ll::game::AutoplayDriver>(ll::game::PlayerModel::Expert, kAttractDemoPace);
  auto presser = std::make_shared<ButtonPresser>(presses);
  auto hider = std::make_shared<ObjectHider>(hidden);
  const bool pilot = options.autopilot;
  auto afterFrame = [autopilot, presser, hider, pilot](ll::Engine& engine) {
    presser->AfterFrame();
    hider->AfterFrame();
    if (pilot) autopilot->AfterFrame(engine);
  };
  // However the loop ends (the window closed, the menu's quit, the last of --frames), the game's
  // engine goes before RunWindowed returns, and with it the saved progress it alone held: closed,
  // its last writes on the disk. (The browser's loop never returns; it ends the game the same way.)
  const int exitCode = ll::host::RunWindowed({.screenshotPath = screenshot,
                                              .frames = options.frames,
                                              .seed = options.seed,
                                              .startScene = options.level,
                                              .windowWidth = windowWidth,
                                              .windowHeight = windowHeight,
                                              .openSavedProgress = [options] { return OpenSavedProgress(options); },
                                              .openSettings = [options] { return OpenSettings(options); },
                                              .afterFrame = afterFrame},
                                             ll::game::InstallBuildList);
  return presser->missed() ? 1 : exitCode;
}
