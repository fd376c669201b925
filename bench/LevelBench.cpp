#include <benchmark/benchmark.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/BuildList.h"
#include "game/headless/HeadlessRace.h"

namespace {

using namespace ll;

constexpr int kRaceLevel = 6;  // the runner and 7 rivals over every kind of section

// A whole headless race with the autopilot, from the engine's creation to the runner's finish.
// `realtime_factor` is race seconds per wall-clock second.
void BM_HeadlessRace(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
  double raceSeconds = 0.0;
  bool allLoaded = true, allFinished = true;
  for (auto _ : state) {
    const game::HeadlessRaceResult result = game::PlayHeadlessRace(
        {.level = kRaceLevel, .frameSeconds = static_cast<float>(state.range(0)) * 1e-6f, .followEndWindow = false});
    raceSeconds += result.raceSeconds;
    allLoaded = allLoaded && result.loaded;
    allFinished = allFinished && result.finished;
  }
  if (!allLoaded) {
    state.SkipWithError("the level did not load (run from the source tree, or set LEDGELINE_ASSETS)");
  } else if (!allFinished) {
    state.SkipWithError("the runner did not finish");
  }
  state.counters["race_seconds"] = benchmark::Counter(raceSeconds / static_cast<double>(state.iterations()));
  state.counters["realtime_factor"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsRate);
}
// Frames in µs: 20 ms (one physics step each, the headless default) and 1/60 s, a phone's frame.
BENCHMARK(BM_HeadlessRace)->Arg(20000)->Arg(16667)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Building a level scene from its file: reading and checking the file, the racers, every course
// piece and volume, up to the scene's start.
void BM_LevelLoad(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
  Engine engine;
  engine.GetOrAddSystem<AudioMixer>().SetDevice(std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
  game::InstallBuildList(engine.sceneManager());
  for (auto _ : state) {
    if (!engine.sceneManager().LoadNow(kRaceLevel)) state.SkipWithError("level did not load");
    engine.Tick(0.02f);  // the scene starts
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
