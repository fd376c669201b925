// The ledgeline executable. `--headless` runs the game without a window at a fixed frame time;
// otherwise it opens the game's window, and `--screenshot FILE` saves the last frame as a PNG.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIEventSystem.h"
#include "game/BuildList.h"
#include "game/autopilot/Autopilot.h"
#include "game/headless/BalanceReport.h"
#include "game/headless/HeadlessAutoplay.h"
#include "game/headless/HeadlessRace.h"
#include "game/headless/HeadlessSession.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace {

struct Options {
  bool headless = false;
  long frames = 0;
  std::uint64_t seed = 1;
  float frameSeconds = 1.0f / 60.0f;
  std::string dataDir;  // empty: the user's data directory
  int level = -1;       // with --headless: race this build index to the end
  bool autopilot = false;
  std::string player;   // with --headless: idle, casual or expert; --autopilot is the expert
  int autoplay = -1;    // with --headless: play this many races from the main menu on
  bool balance = false; // with --headless: the balance report
  std::string levels = "2-13";  // the report's build indices, "A-B" or "A"
  int seeds = 20;               // the report's seeds per level and player
};

// "A-B" or "A" into the report's first and last build index; false when it names no range.
bool ParseLevelRange(const std::string& text, ll::game::BalanceOptions& report) {
  int first = 0, last = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%d-%d%c", &first, &last, &extra) == 2 ||
      (std::sscanf(text.c_str(), "%d%c", &first, &extra) == 1 && (last = first) >= 0)) {
    if (first < 1 || last < first) return false;
    report.firstLevel = first;
    report.lastLevel = last;
    return true;
  }
  return false;
}

int RunBalance(const Options& options) {
  ll::game::BalanceOptions report{.seeds = options.seeds, .progressBar = isatty(STDERR_FILENO) == 1};
  if (!ParseLevelRange(options.levels, report)) {
    std::fprintf(stderr, "--levels takes a build index or a range such as 2-13, not '%s'\n", options.levels.c_str());
    return 2;
  }
  return ll::game::RunBalanceReport(report, std::cout, report.progressBar ? &std::cerr : nullptr);
}

// The saved progress lives in `--data-dir`, else in the user's data directory.
void OpenSavedProgress(const Options& options) {
  const std::filesystem::path directory = options.dataDir.empty() ? ll::DataDirectory::Default() : std::filesystem::path(options.dataDir);
  ll::PlayerPrefs::UseStore(ll::DataDirectory::OpenStore(directory));
}

// Without a window nobody hears the sound, sees a browser or presses an ad's close button:
// playback only advances, links are recorded and full-screen ads close themselves.
void UseHeadlessPlatform(ll::Engine& engine) {
  ll::game::SilenceAudio(engine);
  ll::Application::SetUrlOpener(std::make_shared<ll::RecordingUrlOpener>());
  ll::game::CloseAdsByThemselves();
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

int RunHeadless(const Options& options) {
  ll::Engine engine({.randomSeed = options.seed});
  UseHeadlessPlatform(engine);
  ll::game::InstallBuildList(engine.sceneManager());
  if (engine.sceneManager().HasScene(0)) engine.sceneManager().LoadNow(0);
  for (long i = 0; i < options.frames; ++i) engine.Tick(options.frameSeconds);
  std::printf("ran %ld frames\n", options.frames);
  return 0;
}

// `--autopilot` in the window: the attract demo, and screenshots of a race under way or of its
// end window. The main menu's play button is pressed after a few seconds; in every level scene
// the autopilot takes the runner's stick and the start button is pressed for the player; a while
// after the end window has counted the coins, its next (or retry) button is pressed too, so the
// demo goes on from race to race.
class WindowAutopilot {
 public:
  static constexpr double kMenuSeconds = 4.0;       // s the main menu shows before play is pressed
  static constexpr double kEndWindowSeconds = 9.0;  // s from the finish to pressing next
  static constexpr int kMenuBuildIndex = 0;

  void AfterFrame(ll::Engine& engine) {
    if (!pilot_) TakeOver(engine.sceneManager().activeScene());
    if (pilot_) MoveOnAfterTheFinish(engine);
    else PlayFromTheMenu(engine);
  }

 private:
  void PlayFromTheMenu(ll::Engine& engine) {
    if (engine.sceneManager().activeScene().buildIndex() != kMenuBuildIndex) {
      menuSince_ = -1.0;
      return;
    }
    const double now = engine.time().time;
    if (menuSince_ < 0.0) menuSince_ = now;
    if (now - menuSince_ < kMenuSeconds) return;
    menuSince_ = 1.0e300;  // pressed once; coming back to the menu starts the wait again
    if (!ll::UIEventSystem::PressButton("PlayButton")) ll::Log::Error("The attract demo found no play button on the menu");
  }

  void TakeOver(ll::Scene& scene) {
    auto* runner = scene.FindObjectOfType<ll::game::PlayerScript>();
    ll::game::GameManager* race = ll::game::GameManager::Instance.get();
    if (!runner || !runner->joystick || !race || race->gameStarted) return;
    pilot_ = ll::game::Autopilot::TakeOver(scene, *runner);
    finishedAt_ = -1.0;
    if (ll::game::UIManager::Instance) ll::game::UIManager::Instance->StartGamePressed();
    else race->StartGame();
  }

  void MoveOnAfterTheFinish(ll::Engine& engine) {
    ll::game::GameManager* race = ll::game::GameManager::Instance.get();
    if (!race || !race->gameEnded || !ll::game::UIManager::Instance) return;
    const double now = engine.time().time;
    if (finishedAt_ < 0.0) finishedAt_ = now;
    if (now - finishedAt_ < kEndWindowSeconds) return;
    finishedAt_ = 1.0e300;  // pressed once; the next scene brings a new pilot
    ll::game::UIManager::Instance->LoadLevel();
  }

  ll::Ref<ll::game::Autopilot> pilot_;  // null again once its scene is gone
  double finishedAt_ = -1.0;            // s of game time; negative until the race is over
  double menuSince_ = -1.0;             // s of game time; negative while no menu is shown
};

// `--press NAME`: the first frame after the first scene started presses these interface buttons
// in order, so a screenshot can show a window that opens from a button (the character window).
class ButtonPresser {
 public:
  explicit ButtonPresser(std::vector<std::string> names) : names_(std::move(names)) {}

  void AfterFrame() {
    if (done_) return;
    done_ = true;
    for (const std::string& name : names_) {
      if (!ll::UIEventSystem::PressButton(name)) ll::Log::Error("No button named '" + name + "' to press");
    }
  }

 private:
  std::vector<std::string> names_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Ledgeline: a parkour racing game"};
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window");
  app.add_option("--frames", options.frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "Seed of the game's random choices");
  app.add_option("--data-dir", options.dataDir, "Directory of the saved progress (default: the user's data directory)");
  app.add_option("--level", options.level, "Open this build index; with --headless, play a whole race of it")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--autopilot", options.autopilot, "Let the autopilot steer the runner");
  app.add_option("--player", options.player, "With --headless: who steers the runner (idle, casual or expert)")
      ->check(CLI::IsMember({"idle", "casual", "expert"}));
  app.add_option("--autoplay", options.autoplay, "With --headless, play this many races from the main menu on")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--balance", options.balance, "Race levels x seeds x players without a window and report the balance");
  app.add_option("--levels", options.levels, "Build indices of the balance report, such as 2-13");
  app.add_option("--seeds", options.seeds, "Seeds per level and player in the balance report")
      ->check(CLI::Range(1, 10000));
  std::string screenshot;
  app.add_option("--screenshot", screenshot, "Write the last frame to this PNG file (needs --frames)");
  std::vector<std::string> presses;
  app.add_option("--press", presses, "Press this interface button once the first scene has started (repeatable)");
  bool demo = false;
  app.add_flag("--demo", demo, "Show the demo course instead of the game's first scene");
  CLI11_PARSE(app, argc, argv);

  // The report runs headless whether or not --headless is given, and its workers each keep their
  // progress in memory: a player's saved game is not touched.
  if (options.balance) return RunBalance(options);
  OpenSavedProgress(options);
  if (options.headless && options.autoplay >= 0) {
    ll::Application::SetUrlOpener(std::make_shared<ll::RecordingUrlOpener>());
    return ll::game::RunHeadlessAutoplay(
        {.races = options.autoplay, .seed = options.seed, .player = SeatedAutoplayer(options)}, std::cout);
  }
  if (options.headless && options.level >= 0) {
    return ll::game::RunHeadlessRace({.level = options.level, .seed = options.seed, .player = SeatedPlayer(options)},
                                     std::cout);
  }
  if (options.headless) return RunHeadless(options);
  if (!screenshot.empty() && options.frames == 0) options.frames = 1;
  auto autopilot = std::make_shared<WindowAutopilot>();
  auto presser = std::make_shared<ButtonPresser>(presses);
  const bool pilot = options.autopilot;
  auto afterFrame = [autopilot, presser, pilot](ll::Engine& engine) {
    presser->AfterFrame();
    if (pilot) autopilot->AfterFrame(engine);
  };
  return ll::RunDesktop({.screenshotPath = screenshot,
                         .frames = options.frames,
                         .seed = options.seed,
                         .demo = demo,
                         .startScene = options.level,
                         .afterFrame = afterFrame},
                        ll::game::InstallBuildList);
}
