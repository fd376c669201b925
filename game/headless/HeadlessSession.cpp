#include "game/headless/HeadlessSession.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Assert.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/autopilot/AutoplayDriver.h"
#include "game/course/DistanceMeter.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelLoader.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/progress/SavedKeys.h"
#include "game/ui/EndWindowTimings.h"
#include "game/ui/UIManager.h"

namespace ll::game {
namespace {

// A count that has not ended this long after its last coin was due never will (no interface, a
// broken count).
constexpr float kEndWindowSlackSeconds = 2.0f;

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

// The end window's count starts a fixed stretch of game time after the finish and adds a coin a
// frame. The interstitial shown at the finish stops game time until it closes itself, after its
// creative's countdown in real time, so that countdown comes on top.
int EndWindowCountBudget(float frameSeconds) {
  const float adSeconds = ads::LocalAdNetwork::Current().settings().creativeSeconds;
  const float seconds = kSecondsFromFinishToCount + adSeconds + kEndWindowSlackSeconds;
  return static_cast<int>(std::ceil(seconds / frameSeconds)) + kMostCoinsARacePays;
}

}  // namespace

void SilenceAudio(Engine& engine) {
  engine.GetOrAddSystem<AudioMixer>().SetDevice(
      std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
}

void UseHeadlessPlatform(Engine& engine, std::shared_ptr<KeyValueStore> store) {
  SilenceAudio(engine);
  Application::SetUrlOpener(std::make_shared<RecordingUrlOpener>());
  CloseAdsByThemselves();  // an ad left on screen would hold the end window's count for ever
  if (store) PlayerPrefs::UseStore(std::move(store));
}

void CloseAdsByThemselves() {
  ads::LocalAdNetworkSettings settings = ads::LocalAdNetwork::Current().settings();
  settings.autoClose = true;
  ads::LocalAdNetwork::Current().Configure(settings);
}

float LevelTimeLimit(int buildIndex) {
  struct Known {
    LevelSource source;
    float limit = 0.0f;
  };
  // Shared by the races of every thread: a limit read once serves them all.
  static std::mutex knownMutex;
  static std::map<int, Known> known;
  const LevelSource source = SourceOf(buildIndex);
  {
    std::lock_guard lock(knownMutex);
    if (const auto found = known.find(buildIndex); found != known.end() && found->second.source == source) {
      return found->second.limit;
    }
  }
  // Read without the lock: two threads may both read a level the first time, and agree.
  const LevelLoadResult described = DescribeLevel(buildIndex);
  const float limit = described ? described.level->timeLimit : 0.0f;
  if (described) {
    std::lock_guard lock(knownMutex);
    known[buildIndex] = {source, limit};
  }
  return limit;
}

int CountFinishedRivals(const std::vector<Enemy*>& rivals) {
  int finished = 0;
  for (const Enemy* rival : rivals) finished += rival->gameObject().activeSelf() ? 0 : 1;
  return finished;
}

int PlaceAtFinish(const PlayerScript& runner, int rivalsFinished) {
  const DistanceMeter* meter = runner.GetComponent<DistanceMeter>();
  // The flag places the runner behind every rival that crossed it first, whatever the live ranks.
  LL_ASSERT(!meter || meter->positionInRace == rivalsFinished + 1,
            "the runner's place is not the finishing order of the racers over the line");
  return meter ? meter->positionInRace : rivalsFinished + 1;
}

void FollowEndWindowCount(Engine& engine, float frameSeconds, HeadlessRaceResult& result) {
  const int budget = EndWindowCountBudget(frameSeconds);
  for (int frame = 0; frame < budget; ++frame) {
    engine.Tick(frameSeconds);
    const UIManager* ui = UIManager::Instance.get();
    if (!ui) break;
    if (!result.endWindowShown && EndWindowShown(*ui)) {
      result.endWindowShown = true;
      result.goldEarned = ui->GoldEarned();
    }
    if (EndWindowCountEnded(*ui)) {
      result.goldCounted = true;
      return;
    }
  }
  Log::Error("Headless race: the end window's count did not end within " + std::to_string(budget) +
             " frames after the finish; the result shows the saved progress as it is");
}

// What the save file holds, not what the game holds in memory after a refused write: a line that
// says "saved" must be true of the file.
void ReadSavedProgress(HeadlessRaceResult& result) {
  PlayerPrefs::Settle();  // a write a full disk refused gets its last chance before the line is printed
  const KeyValueStore& store = PlayerPrefs::store();
  result.savedGold = store.ReadBackInt(kGoldKey).value_or(kFirstStartGold);
  result.savedLevel = store.ReadBackInt(kLevelKey).value_or(kFirstStartLevel);
}

}  // namespace ll::game
