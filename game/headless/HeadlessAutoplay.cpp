#include "game/headless/HeadlessAutoplay.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIEventSystem.h"
#include "game/BuildList.h"
#include "game/autopilot/PlayerModel.h"
#include "game/characters/CharacterRoster.h"
#include "game/headless/HeadlessSession.h"
#include "game/progress/SavedKeys.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace ll::game {
namespace {

// A scene switch takes a frame or two; one that has not happened after this many never will.
constexpr int kMostFramesForALoad = 120;

// Frames until `ready` holds; false when it did not within `frames`.
template <class Ready>
bool TickUntil(Engine& engine, float frameSeconds, int frames, Ready ready) {
  for (int i = 0; i < frames; ++i) {
    if (ready()) return true;
    engine.Tick(frameSeconds);
  }
  return ready();
}

// The player's finger on a named button; a scene built without it is a broken scene.
bool Press(const char* button) {
  if (UIEventSystem::PressButton(button)) return true;
  Log::Error(std::string("Autoplay: no button \"") + button + "\" to press");
  return false;
}

// A level scene that has started: its race manager, interface and runner are there.
bool LevelStarted(Engine& engine) {
  Scene& scene = engine.sceneManager().activeScene();
  return scene.buildIndex() != kMainMenuBuildIndex && GameManager::Instance && UIManager::Instance &&
         UIManager::Instance->started() && scene.FindObjectOfType<PlayerScript>();
}

// Presses start and lets the seated player race until the runner's finish or the level's time.
HeadlessRaceResult RaceOnce(Engine& engine, const HeadlessAutoplayOptions& options) {
  HeadlessRaceResult result;
  Scene& scene = engine.sceneManager().activeScene();
  PlayerScript& runner = *scene.FindObjectOfType<PlayerScript>();
  result.loaded = true;
  const std::vector<Enemy*> rivals = scene.FindObjectsOfType<Enemy>();
  result.rivals = static_cast<int>(rivals.size());
  result.levelTimeLimit = LevelTimeLimit(scene.buildIndex());

  SeatPlayer(options.player, scene, runner);
  if (!Press("StartButton")) return result;
  const double start = engine.time().time;
  while (result.raceSeconds < result.levelTimeLimit) {
    engine.Tick(options.frameSeconds);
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

// Next after a win, retry otherwise; true once the race after it has started.
bool LeaveTheEndWindow(Engine& engine, const HeadlessAutoplayOptions& options, const HeadlessRaceResult& result) {
  const Ref<GameManager> finishedRace = GameManager::Instance;
  if (!Press(result.place == 1 ? "NextButton" : "RetryButton")) return false;
  const bool loaded = TickUntil(engine, options.frameSeconds, kMostFramesForALoad,
                                [&] { return !finishedRace && LevelStarted(engine); });
  if (!loaded) Log::Error("Autoplay: the next race did not start");
  return loaded;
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
  SilenceAudio(engine);
  CloseAdsByThemselves();
  InstallBuildList(engine.sceneManager());
  if (engine.sceneManager().LoadNow(kMainMenuBuildIndex)) {
    engine.Tick(options.frameSeconds);  // the menu starts: defaults written, character on display
    const auto raceScene = [&engine] { return LevelStarted(engine); };
    session.menuOpened = Press("PlayButton") && TickUntil(engine, options.frameSeconds, kMostFramesForALoad, raceScene);
  }
  if (!session.menuOpened) Log::Error("Autoplay: the main menu did not lead to a race");

  bool playing = session.menuOpened;
  for (int race = 0; playing && race < options.races; ++race) {
    const int level = engine.sceneManager().activeScene().buildIndex();
    HeadlessRaceResult result = RaceOnce(engine, options);
    if (result.finished) FollowEndWindowCount(engine, options.frameSeconds, result);
    ReadSavedProgress(result);
    session.levels.push_back(level);
    session.races.push_back(result);
    if (raceLines) *raceLines << FormatRaceResult(level, result) << '\n';
    if (!result.finished) Log::Error("Autoplay: the runner did not reach the flag of level " + std::to_string(level));
    playing = result.finished && result.goldCounted && LeaveTheEndWindow(engine, options, result);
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

int RunHeadlessAutoplay(const HeadlessAutoplayOptions& options, std::ostream& out) {
  const HeadlessAutoplayResult session = PlayHeadlessAutoplay(options, &out);
  out << FormatAutoplayProgress(session.progress) << '\n';
  return session.completed ? 0 : 1;
}

}  // namespace ll::game
