#include "game/headless/HeadlessRace.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/BuildList.h"
#include "game/autopilot/Autopilot.h"
#include "game/levels/LevelCatalogue.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

// Nobody listens to a headless race: playback advances without mixing.
void SilenceAudio(Engine& engine) {
  engine.GetOrAddSystem<AudioMixer>().SetDevice(std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
}

// The race interface hands the runner its stick; without one, the autopilot brings its own.
FloatingJoystick& StickOf(Scene& scene, PlayerScript& runner) {
  if (runner.joystick) return *runner.joystick;
  FloatingJoystick& stick = scene.CreateGameObject("Joystick").AddComponent<FloatingJoystick>();
  runner.joystick = stick;
  return stick;
}

void EngageAutopilot(Scene& scene, PlayerScript& runner) {
  FloatingJoystick& stick = StickOf(scene, runner);
  Autopilot& pilot = scene.CreateGameObject("Autopilot").AddComponent<Autopilot>();
  pilot.runner = runner;
  pilot.joystick = stick;
}

float LevelTimeLimit(int buildIndex) {
  const LevelLoadResult described = DescribeLevel(buildIndex);
  return described ? described.level->timeLimit : 0.0f;
}

// A rival that reached the flag has been taken off the course.
int CountFinished(const std::vector<Enemy*>& rivals) {
  int finished = 0;
  for (const Enemy* rival : rivals) finished += rival->gameObject().activeSelf() ? 0 : 1;
  return finished;
}

}  // namespace

HeadlessRaceResult PlayHeadlessRace(const HeadlessRaceOptions& options) {
  HeadlessRaceResult result;
  Engine engine({.randomSeed = options.seed});
  SilenceAudio(engine);
  InstallBuildList(engine.sceneManager());
  if (!engine.sceneManager().LoadNow(options.level)) return result;
  engine.Tick(options.frameSeconds);  // the scene starts: racers dressed and held

  Scene& scene = engine.sceneManager().activeScene();
  PlayerScript* runner = scene.FindObjectOfType<PlayerScript>();
  if (!runner || !GameManager::Instance) return result;
  result.loaded = true;
  const std::vector<Enemy*> rivals = scene.FindObjectsOfType<Enemy>();
  result.rivals = static_cast<int>(rivals.size());
  result.levelTimeLimit = LevelTimeLimit(options.level);
  const float limit = options.timeLimit > 0.0f ? options.timeLimit : result.levelTimeLimit;

  if (options.autopilot) EngageAutopilot(scene, *runner);
  GameManager::Instance->StartGame();
  if (!options.runnerRaces) runner->canMove = false;
  const double start = engine.time().time;
  while (true) {
    engine.Tick(options.frameSeconds);
    result.raceSeconds = static_cast<float>(engine.time().time - start);
    if (GameManager::Instance && GameManager::Instance->gameEnded) {
      result.finished = true;
      // The runner's flag freezes the race: everyone who finished did so before the runner.
      result.rivalsFinished = CountFinished(rivals);
      result.place = result.rivalsFinished + 1;
      return result;
    }
    result.rivalsFinished = CountFinished(rivals);
    if (!options.runnerRaces && result.rivalsFinished == result.rivals) return result;
    if (result.raceSeconds >= limit) return result;
  }
}

std::string FormatRaceResult(int level, const HeadlessRaceResult& result) {
  char line[160];
  std::snprintf(line, sizeof line, "result level=%d place=%d time=%.2f finished=%d/%d", level, result.place,
                static_cast<double>(result.raceSeconds), result.rivalsFinished, result.rivals);
  return line;
}

int RunHeadlessRace(const HeadlessRaceOptions& options, std::ostream& out) {
  const HeadlessRaceResult result = PlayHeadlessRace(options);
  out << FormatRaceResult(options.level, result) << '\n';
  return result.finished ? 0 : 1;
}

}  // namespace ll::game
