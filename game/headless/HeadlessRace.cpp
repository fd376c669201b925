#include "game/headless/HeadlessRace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "game/BuildList.h"
#include "game/autopilot/Autopilot.h"
#include "game/course/DistanceMeter.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelLoader.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace ll::game {
namespace {

constexpr const char* kGoldKey = "Gold";
constexpr const char* kLevelKey = "LevelProgression";
constexpr std::int32_t kLevelWhenAbsent = 2;  // what the game's readers get without a saved level
// The end window comes 3 s after the finish, the coins burst a second later and the count starts
// a second after that; it then adds at most 159 coins, one per frame. A count that has not ended
// well after that never will (no interface, a broken count): the race stops there.
constexpr float kEndWindowSecondsBeforeCount = 5.0f;
constexpr int kMostCoinsEarned = 159;
constexpr float kEndWindowSlackSeconds = 2.0f;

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

// What the level's time limit was read from: its file as it was then, or the generator alone.
struct LevelSource {
  std::filesystem::path file;  // empty for a generated course
  std::filesystem::file_time_type written{};
  std::uintmax_t bytes = 0;
  friend bool operator==(const LevelSource&, const LevelSource&) = default;
};

LevelSource SourceOf(int buildIndex) {
  LevelSource source;
  const std::string name = LevelFileName(buildIndex);
  if (name.empty()) return source;
  const std::filesystem::path directory = FindLevelsDirectory();
  if (directory.empty()) return source;
  source.file = directory / name;
  std::error_code error;  // a missing file keeps the zero stamp; DescribeLevel reports it
  source.written = std::filesystem::last_write_time(source.file, error);
  source.bytes = std::filesystem::file_size(source.file, error);
  return source;
}

// Reading a level file costs nearly as much as building the rest of the race scene, so a limit is read
// once per build index and kept while its file stays the same (another assets directory or a
// rewritten file is read again).
float LevelTimeLimit(int buildIndex) {
  struct Known {
    LevelSource source;
    float limit = 0.0f;
  };
  static std::map<int, Known> known;
  const LevelSource source = SourceOf(buildIndex);
  if (const auto found = known.find(buildIndex); found != known.end() && found->second.source == source) {
    return found->second.limit;
  }
  const LevelLoadResult described = DescribeLevel(buildIndex);
  const float limit = described ? described.level->timeLimit : 0.0f;
  if (described) known[buildIndex] = {source, limit};
  return limit;
}

// A rival that reached the flag has been taken off the course.
int CountFinished(const std::vector<Enemy*>& rivals) {
  int finished = 0;
  for (const Enemy* rival : rivals) finished += rival->gameObject().activeSelf() ? 0 : 1;
  return finished;
}

// The player's press of the start button; a scene without its interface starts the race directly.
void PressStart() {
  if (UIManager::Instance) {
    UIManager::Instance->StartGamePressed();
  } else if (GameManager::Instance) {
    GameManager::Instance->StartGame();
  }
}

// The place the end window shows: the runner's rank, frozen when it reached the flag.
int PlaceAtFinish(const PlayerScript* runner, int rivalsFinished) {
  const DistanceMeter* meter = runner ? runner->GetComponent<DistanceMeter>() : nullptr;
  return meter ? meter->positionInRace : rivalsFinished + 1;
}

bool EndWindowShown(const UIManager& ui) {
  return ui.endGameWindow && ui.endGameWindow->gameObject().activeInHierarchy();
}

// The balance at the start plus the reward, held at the largest balance there is, as the count
// holds it.
std::int32_t CountedBalance(const UIManager& ui) {
  const std::int64_t sum = std::int64_t{ui.GoldAtStart()} + ui.GoldEarned();
  return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// Frames after the finish until the end window's count has added every coin it awarded.
void FollowEndWindow(Engine& engine, const HeadlessRaceOptions& options, HeadlessRaceResult& result) {
  const int budget = static_cast<int>(
      std::ceil((kEndWindowSecondsBeforeCount + kEndWindowSlackSeconds) / options.frameSeconds)) + kMostCoinsEarned;
  for (int frame = 0; frame < budget; ++frame) {
    engine.Tick(options.frameSeconds);
    const UIManager* ui = UIManager::Instance.get();
    if (!ui) break;
    if (!result.endWindowShown && EndWindowShown(*ui)) {
      result.endWindowShown = true;
      result.goldEarned = ui->GoldEarned();
    }
    if (result.endWindowShown && PlayerPrefs::GetInt(kGoldKey) == CountedBalance(*ui)) {
      result.goldCounted = true;
      return;
    }
  }
  Log::Error("Headless race: the end window's count did not end within " + std::to_string(budget) +
             " frames after the finish; the result shows the saved progress as it is");
}

void ReadSavedProgress(HeadlessRaceResult& result) {
  result.savedGold = PlayerPrefs::GetInt(kGoldKey);
  result.savedLevel = PlayerPrefs::GetInt(kLevelKey, kLevelWhenAbsent);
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

  if (options.autopilot) EngageAutopilot(scene, *runner);
  PressStart();
  if (!options.runnerRaces) runner->canMove = false;
  const double start = engine.time().time;
  while (true) {
    engine.Tick(options.frameSeconds);
    result.raceSeconds = static_cast<float>(engine.time().time - start);
    if (GameManager::Instance && GameManager::Instance->gameEnded) {
      result.finished = true;
      // The runner's flag freezes the race: everyone who finished did so before the runner.
      result.rivalsFinished = CountFinished(rivals);
      result.place = PlaceAtFinish(runner, result.rivalsFinished);
      if (options.followEndWindow) FollowEndWindow(engine, options, result);
      break;
    }
    result.rivalsFinished = CountFinished(rivals);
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
