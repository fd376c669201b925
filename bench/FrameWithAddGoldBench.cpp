#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqliteStore.h"
#include "game/BuildList.h"
#include "game/race/GameManager.h"
#include "game/ui/UIManager.h"

namespace {

using namespace ll;

constexpr float kFrameSeconds = 1.0f / 60.0f;  // s, a 60 Hz screen
constexpr std::chrono::microseconds kScreenFrame{16667};
constexpr int kFirstLevel = 2;
constexpr int kFramesToAScene = 30;        // an asynchronous load switches within a couple of frames
constexpr int kFramesToTheCount = 60 * 8;  // the count starts 5 s after the finish

// The data directory of one benchmark run, removed afterwards.
class TempDataDirectory {
 public:
  TempDataDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ledgeline-addgold-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDataDirectory() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDataDirectory(const TempDataDirectory&) = delete;
  TempDataDirectory& operator=(const TempDataDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

double Percentile(std::vector<double>& samples, double fraction) {
  if (samples.empty()) return 0.0;
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
  return samples[index];
}

// Arg 0: the store as the game opens it (DataDirectory::OpenStore: WAL, commits in the OS before
// Set returns, synced to the disk by the store's own thread). Arg 1: every commit synced inside
// Set (synchronous=FULL), to show what that costs a frame. Arg 2: a memory store, the frame alone.
const char* OpenStore(std::int64_t kind, const std::filesystem::path& directory) {
  switch (kind) {
    case 0: PlayerPrefs::UseStore(DataDirectory::OpenStore(directory)); return "as the game opens it";
    case 1:
      PlayerPrefs::UseStore(SqliteStore::Open(directory / DataDirectory::kStoreFileName, SqliteSync::Full));
      return "synchronous=FULL";
    default: PlayerPrefs::UseStore(std::make_unique<MemoryStore>()); return "memory store";
  }
}

std::int32_t StoredGold() { return PlayerPrefs::GetInt("Gold"); }

// The end window's count, race after race: whenever a count is over, the retry or next button
// loads the saved level, the race starts and the runner is brought over the line at once.
class CountingRaces {
 public:
  explicit CountingRaces(Engine& engine) : engine_(engine) {}

  // Untimed frames until the next frame is one in which the count adds a coin. False when the
  // level scene or its count never comes.
  bool ReachTheNextCountedFrame() {
    if (!game::UIManager::Instance || !game::GameManager::Instance) return false;
    if (Counting(*game::UIManager::Instance)) return true;
    if (CountIsOver(*game::UIManager::Instance) && !LoadTheSavedLevel()) return false;
    if (!game::GameManager::Instance->gameEnded) StartAndFinishTheRace();
    return FramesUntil([] { return game::UIManager::Instance && Counting(*game::UIManager::Instance); },
                       kFramesToTheCount);
  }

 private:
  // The count has added its first coin and some are still to come.
  static bool Counting(const game::UIManager& ui) {
    const std::int32_t gold = StoredGold();
    return ui.GoldEarned() > 0 && gold > ui.GoldAtStart() && gold < ui.GoldAtStart() + ui.GoldEarned();
  }

  static bool CountIsOver(const game::UIManager& ui) {
    return ui.GoldEarned() > 0 && StoredGold() >= ui.GoldAtStart() + ui.GoldEarned();
  }

  // The end window's next or retry button: the scene is replaced and the new one starts.
  bool LoadTheSavedLevel() {
    const Ref<game::UIManager> endWindow = game::UIManager::Instance;
    endWindow->LoadLevel();
    if (!FramesUntil([&] { return !endWindow && game::UIManager::Instance && game::GameManager::Instance; },
                     kFramesToAScene)) {
      return false;
    }
    engine_.Tick(kFrameSeconds);
    return true;
  }

  void StartAndFinishTheRace() {
    game::UIManager::Instance->StartGamePressed();
    engine_.Tick(kFrameSeconds);
    if (game::GameManager::Instance) game::GameManager::Instance->EndGame();
  }

  template <class Predicate>
  bool FramesUntil(Predicate done, int most) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      engine_.Tick(kFrameSeconds);
    }
    return done();
  }

  Engine& engine_;
};

// One whole frame of a level scene during the end window's count, at 60 Hz, with the saved
// progress in a SQLite file in a temp directory: the frame's count step reads the balance,
// commits it plus one coin and reads it back for the counter, while the coins fly and the racers
// stand. Each iteration is a frame in which the count adds a coin, started 1/60 s after the last
// one as on a screen, so the store's own thread has the time between frames it has in the game;
// frames between counts (loading the next race, the five seconds before its count) are not
// measured. The goal, for the store as the game opens it: p99_ms <= 2 (an eighth of a frame).
void BM_FrameWithAddGold(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  TempDataDirectory dir;
  {
    Engine engine;  // closes the store when it goes
    state.SetLabel(OpenStore(state.range(0), dir.path()));
    engine.GetOrAddSystem<AudioMixer>().SetDevice(
        std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
    game::InstallBuildList(engine.sceneManager());
    engine.sceneManager().LoadNow(kFirstLevel);
    engine.Tick(kFrameSeconds);
    CountingRaces races(engine);

    auto lastFrame = std::chrono::steady_clock::now();
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
      if (!races.ReachTheNextCountedFrame()) {
        state.SkipWithError("the level scene's end window never counted");
        break;
      }
      const std::int32_t before = StoredGold();
      // A screen's pace: the store's own thread gets the rest of each 60 Hz frame, as in the game.
      std::this_thread::sleep_until(lastFrame + kScreenFrame);
      const auto start = std::chrono::steady_clock::now();
      engine.Tick(kFrameSeconds);
      const auto stop = std::chrono::steady_clock::now();
      lastFrame = start;
      const double seconds = std::chrono::duration<double>(stop - start).count();
      state.SetIterationTime(seconds);
      samples.push_back(seconds * 1000.0);
      if (StoredGold() != before + 1) {
        state.SkipWithError("a measured frame did not add exactly one coin");
        break;
      }
    }
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
  }
}
BENCHMARK(BM_FrameWithAddGold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1000);

}  // namespace
