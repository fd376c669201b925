#include "game/headless/HeadlessRace.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/BuildList.h"
#include "game/course/Ground.h"
#include "game/headless/HeadlessSession.h"
#include "game/headless/RaceObserver.h"
#include "game/levels/CourseCheck.h"
#include "game/levels/LevelCatalogue.h"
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

// A fall where the runner is: straight down onto the ground below the course, which puts it back
// at its last checkpoint.
void DropOntoGround(Scene& scene, PlayerScript& runner) {
  const Ground* ground = scene.FindObjectOfType<Ground>();
  if (!ground) return;
  Vector3 p = runner.transform().position();
  p.y = ground->transform().position().y;
  runner.transform().setPosition(p);
}

MoveTally RivalMoves(const std::vector<Enemy*>& rivals) {
  MoveTally total;
  for (const Enemy* rival : rivals) total += rival->moves;
  return total;
}

// The course check's first line for the level, when no racer can cross its course; empty
// otherwise, and for a level that cannot be described (its load says why).
std::string CourseFault(int level) {
  const LevelLoadResult described = DescribeLevel(level);
  if (!described) return {};
  const std::vector<std::string> faults = CheckCourse(*described.level);
  return faults.empty() ? std::string() : described.level->name + ": " + faults.front();
}

}  // namespace

HeadlessRaceResult PlayHeadlessRace(const HeadlessRaceOptions& options) {
  HeadlessRaceResult result;
  // A course no racer can cross is not raced: the race would only run out its time limit.
  result.courseFault = CourseFault(options.level);
  if (!result.courseFault.empty()) return result;
  Engine engine({.randomSeed = options.seed});
  if (options.watched) engine.SetRenderCallback([] {});
  UseHeadlessPlatform(engine, options.store);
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

  SeatPlayer(options.player, scene, *runner);
  PressStart();
  if (!options.runnerRaces) runner->canMove = false;
  RaceObserver observer(*runner, rivals);
  bool fell = false;
  const double start = engine.time().time;
  while (true) {
    engine.Tick(options.frameSeconds);
    result.raceSeconds = static_cast<float>(engine.time().time - start);
    observer.AfterFrame(result.raceSeconds);
    if (options.afterEveryFrame) options.afterEveryFrame(scene, result.raceSeconds);
    if (GameManager::Instance && GameManager::Instance->gameEnded) {
      result.finished = true;
      // The runner's flag freezes the race: everyone who finished did so before the runner.
      result.rivalsFinished = CountFinishedRivals(rivals);
      result.place = PlaceAtFinish(*runner, result.rivalsFinished);
      result.margin = observer.WinningMargin(result.raceSeconds);
      result.lead = observer.LeadOverTheField(result.raceSeconds);
      result.spread = observer.RivalSpread(result.raceSeconds);
      break;
    }
    result.rivalsFinished = CountFinishedRivals(rivals);
    const bool allRivalsIn = result.rivalsFinished == result.rivals;
    if (allRivalsIn && (!options.runnerRaces || options.stopWhenDecided)) break;
    if (result.raceSeconds >= limit) break;
    if (!fell && options.fallAtSeconds > 0.0f && result.raceSeconds >= options.fallAtSeconds) {
      DropOntoGround(scene, *runner);
      fell = true;
    }
  }
  LL_ASSERT(!result.finished || (result.raceSeconds > 0.0f && result.place >= 1 && result.place <= result.rivals + 1),
            "a runner over the line has a finish time and a place among the racers");
  if (!result.finished) result.spread = observer.RivalSpread(result.raceSeconds);
  result.overtakes = observer.overtakes();
  result.runnerMoves = runner->moves;
  result.rivalMoves = RivalMoves(rivals);
  if (result.finished && options.followEndWindow) FollowEndWindowCount(engine, options.frameSeconds, result);
  ReadSavedProgress(result);
  return result;
}

std::string FormatRaceResult(int level, const HeadlessRaceResult& result) {
  char line[200];
  std::snprintf(line, sizeof line, "result level=%d place=%d time=%.2f finished=%d/%d gold=%d saved_level=%d", level,
                result.place, static_cast<double>(result.raceSeconds), result.rivalsFinished, result.rivals,
                static_cast<int>(result.savedGold), static_cast<int>(result.savedLevel));
  return result.nobodyFinished() ? std::string(line) + " nobody_finished" : std::string(line);
}

std::string WhyTheRaceStopped(const HeadlessRaceOptions& options, const HeadlessRaceResult& result) {
  if (!result.courseFault.empty()) return result.courseFault;
  // A level that did not load has said why in its own line.
  if (result.finished || !result.loaded) return {};
  const float limit = options.timeLimit > 0.0f ? options.timeLimit : result.levelTimeLimit;
  if (result.raceSeconds >= limit) {
    char line[120];
    std::snprintf(line, sizeof line, "Headless race: time limit of %g s reached before the runner finished",
                  static_cast<double>(limit));
    return line;
  }
  return "Headless race: every rival finished before the runner";
}

int RunHeadlessRace(const HeadlessRaceOptions& options, std::ostream& out) {
  const HeadlessRaceResult result = PlayHeadlessRace(options);
  out << FormatRaceResult(options.level, result) << '\n';
  // The result line stays one line for the scripts that read it; why a race stopped short goes
  // to the log.
  if (const std::string why = WhyTheRaceStopped(options, result); !why.empty()) Log::Error(why);
  return result.finished ? 0 : 1;
}

}  // namespace ll::game
