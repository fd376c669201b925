#include "game/headless/HeadlessRace.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/BuildList.h"
#include "game/autopilot/Autopilot.h"
#include "game/headless/HeadlessSession.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace ll::game {
namespace {

// The player's press of the start button; a scene without its interface starts the race directly.
void PressStart() {
  if (UIManager::Instance) {
    UIManager::Instance->StartGamePressed();
  } else if (GameManager::Instance) {
    GameManager::Instance->StartGame();
  }
}

}  // namespace

HeadlessRaceResult PlayHeadlessRace(const HeadlessRaceOptions& options) {
  HeadlessRaceResult result;
  Engine engine({.randomSeed = options.seed});
  SilenceAudio(engine);
  InstallBuildList(engine.sceneManager());
  if (!engine.sceneManager().LoadNow(options.level)) {
    ReadSavedProgress(result);
    return result;
  }
  engine.Tick(options.frameSeconds);  // the scene starts: racers dressed and held

  Scene& scene = engine.sceneManager().activeScene();
  PlayerScript* runner = scene.FindObjectOfType<PlayerScript>();
  if (!runner || !GameManager::Instance) {
    ReadSavedProgress(result);
    return result;
  }
  result.loaded = true;
  const std::vector<Enemy*> rivals = scene.FindObjectsOfType<Enemy>();
  result.rivals = static_cast<int>(rivals.size());
  result.levelTimeLimit = LevelTimeLimit(options.level);
  const float limit = options.timeLimit > 0.0f ? options.timeLimit : result.levelTimeLimit;

  if (options.autopilot) Autopilot::TakeOver(scene, *runner);
  PressStart();
  if (!options.runnerRaces) runner->canMove = false;
  const double start = engine.time().time;
  while (true) {
    engine.Tick(options.frameSeconds);
    result.raceSeconds = static_cast<float>(engine.time().time - start);
    if (GameManager::Instance && GameManager::Instance->gameEnded) {
      result.finished = true;
      // The runner's flag freezes the race: everyone who finished did so before the runner.
      result.rivalsFinished = CountFinishedRivals(rivals);
      result.place = PlaceAtFinish(*runner, result.rivalsFinished);
      if (options.followEndWindow) FollowEndWindowCount(engine, options.frameSeconds, result);
      break;
    }
    result.rivalsFinished = CountFinishedRivals(rivals);
    if (!options.runnerRaces && result.rivalsFinished == result.rivals) break;
    if (result.raceSeconds >= limit) break;
  }
  ReadSavedProgress(result);
  return result;
}

std::string FormatRaceResult(int level, const HeadlessRaceResult& result) {
  char line[200];
  std::snprintf(line, sizeof line, "result level=%d place=%d time=%.2f finished=%d/%d gold=%d saved_level=%d", level,
                result.place, static_cast<double>(result.raceSeconds), result.rivalsFinished, result.rivals,
                static_cast<int>(result.savedGold), static_cast<int>(result.savedLevel));
  return line;
}

int RunHeadlessRace(const HeadlessRaceOptions& options, std::ostream& out) {
  const HeadlessRaceResult result = PlayHeadlessRace(options);
  out << FormatRaceResult(options.level, result) << '\n';
  return result.finished ? 0 : 1;
}

}  // namespace ll::game
