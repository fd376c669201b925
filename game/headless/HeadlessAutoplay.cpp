#include "game/headless/HeadlessAutoplay.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/BuildList.h"
#include "game/autopilot/AutoplayDriver.h"
#include "game/characters/CharacterRoster.h"
#include "game/headless/HeadlessSession.h"
#include "game/progress/SavedKeys.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

// A scene switch takes a frame or two; one that has not happened after this many never will.
constexpr int kMostFramesForALoad = 120;

// Frames until the driver presses `wanted`; false when it did not within `frames`.
bool TickUntilPressed(Engine& engine, AutoplayDriver& driver, float frameSeconds, int frames,
                      AutoplayDriver::Pressed wanted) {
  for (int i = 0; i < frames; ++i) {
    engine.Tick(frameSeconds);
    if (driver.AfterFrame(engine) == wanted) return true;
  }
  return false;
}

// Lets the seated player race, start just pressed, until the runner's finish or the level's time.
HeadlessRaceResult RaceOnce(Engine& engine, AutoplayDriver& driver, const HeadlessAutoplayOptions& options) {
  HeadlessRaceResult result;
  Scene& scene = engine.sceneManager().activeScene();
  PlayerScript& runner = *scene.FindObjectOfType<PlayerScript>();  // the driver pressed start for it
  result.loaded = true;
  const std::vector<Enemy*> rivals = scene.FindObjectsOfType<Enemy>();
  result.rivals = static_cast<int>(rivals.size());
  result.levelTimeLimit = LevelTimeLimit(scene.buildIndex());

  const double start = engine.time().time;
  while (result.raceSeconds < result.levelTimeLimit) {
    engine.Tick(options.frameSeconds);
    driver.AfterFrame(engine);  // nothing is due while the race runs
    result.raceSeconds = static_cast<float>(engine.time().time - start);
    result.rivalsFinished = CountFinishedRivals(rivals);
    if (GameManager::Instance && GameManager::Instance->gameEnded) {
      result.finished = true;
      result.place = PlaceAtFinish(runner, result.rivalsFinished);
      break;
    }
  }
  return result;
}

// The driver presses next after a win, retry otherwise, the frame the count ended; true once it
// has pressed start in the race after it.
bool LeaveTheEndWindow(Engine& engine, AutoplayDriver& driver, const HeadlessAutoplayOptions& options) {
  if (driver.AfterFrame(engine) == AutoplayDriver::Pressed::Nothing) return false;
  const bool started =
      TickUntilPressed(engine, driver, options.frameSeconds, kMostFramesForALoad, AutoplayDriver::Pressed::Start);
  if (!started) Log::Error("Autoplay: the next race did not start");
  return started;
}

}  // namespace

AutoplayProgress ReadAutoplayProgress() {
  AutoplayProgress progress;
  // Read back from the save file, as the result lines are, after the last chance to write.
  PlayerPrefs::Settle();
  const KeyValueStore& store = PlayerPrefs::store();
  progress.gold = store.ReadBackInt(kGoldKey).value_or(kFirstStartGold);
  progress.level = store.ReadBackInt(kLevelKey).value_or(kFirstStartLevel);
  progress.chosen = store.ReadBackInt(kChosenCharacterKey).value_or(0);
  for (const CharacterInfo& character : Characters()) {
    progress.unlocked += store.ReadBackString(character.unlockKey) == kUnlockedValue ? 1 : 0;
  }
  return progress;
}

HeadlessAutoplayResult PlayHeadlessAutoplay(const HeadlessAutoplayOptions& options, std::ostream* raceLines) {
  HeadlessAutoplayResult session;
  Engine engine({.randomSeed = options.seed});
  UseHeadlessPlatform(engine, options.store);
  InstallBuildList(engine.sceneManager());
  AutoplayDriver driver(options.player);
  if (engine.sceneManager().LoadNow(kMainMenuBuildIndex)) {
    engine.Tick(options.frameSeconds);  // the menu starts: defaults written, character on display
    session.menuOpened =
        driver.AfterFrame(engine) == AutoplayDriver::Pressed::Play &&
        TickUntilPressed(engine, driver, options.frameSeconds, kMostFramesForALoad, AutoplayDriver::Pressed::Start);
  }
  if (!session.menuOpened) Log::Error("Autoplay: the main menu did not lead to a race");

  bool playing = session.menuOpened;
  for (int race = 0; playing && race < options.races; ++race) {
    const int level = engine.sceneManager().activeScene().buildIndex();
    HeadlessRaceResult result = RaceOnce(engine, driver, options);
    if (result.finished) FollowEndWindowCount(engine, options.frameSeconds, result);
    ReadSavedProgress(result);
    session.levels.push_back(level);
    session.races.push_back(result);
    if (raceLines) *raceLines << FormatRaceResult(level, result) << '\n';
    if (!result.finished) Log::Error("Autoplay: the runner did not reach the flag of level " + std::to_string(level));
    playing = result.finished && result.goldCounted && LeaveTheEndWindow(engine, driver, options);
  }
  session.completed = playing;
  session.progress = ReadAutoplayProgress();
  return session;
}

std::string FormatAutoplayProgress(const AutoplayProgress& progress) {
  char line[160];
  std::snprintf(line, sizeof line, "progress gold=%d level=%d chosen=%d unlocked=%d", static_cast<int>(progress.gold),
                static_cast<int>(progress.level), static_cast<int>(progress.chosen), progress.unlocked);
  return line;
}

std::string FormatFirstWin(const std::vector<HeadlessRaceResult>& races) {
  double seconds = 0.0;
  for (std::size_t i = 0; i < races.size(); ++i) {
    seconds += static_cast<double>(races[i].raceSeconds);
    if (races[i].place != 1) continue;
    char line[80];
    std::snprintf(line, sizeof line, "first_win race=%d game_time=%.2f", static_cast<int>(i + 1), seconds);
    return line;
  }
  char line[80];
  std::snprintf(line, sizeof line, "first_win none game_time=%.2f", seconds);
  return line;
}

int RunHeadlessAutoplay(const HeadlessAutoplayOptions& options, std::ostream& out) {
  const HeadlessAutoplayResult session = PlayHeadlessAutoplay(options, &out);
  if (!session.races.empty()) out << FormatFirstWin(session.races) << '\n';
  out << FormatAutoplayProgress(session.progress) << '\n';
  return session.completed ? 0 : 1;
}

}  // namespace ll::game
