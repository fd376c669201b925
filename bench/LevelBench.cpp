#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/BuildList.h"
#include "game/headless/HeadlessRace.h"

namespace {

using namespace ll;

constexpr int kRaceLevel = 6;  // 8 racers, the runner and 7 rivals, over every kind of section

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A whole headless race with the autopilot, from the engine's creation to the runner's finish.
// `realtime_factor` is race seconds per second of this process's CPU time, so other work on the
// machine does not move it; `wall_realtime_factor`, per wall-clock second, does.
void BM_HeadlessRace(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  double raceSeconds = 0.0;
  int racers = 0;
  bool allLoaded = true, allFinished = true;
  const double cpuStart = ProcessCpuSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const game::HeadlessRaceResult result = game::PlayHeadlessRace(
        {.level = kRaceLevel, .frameSeconds = static_cast<float>(state.range(0)) * 1e-6f, .followEndWindow = false});
    raceSeconds += result.raceSeconds;
    racers = result.rivals + 1;
    allLoaded = allLoaded && result.loaded;
    allFinished = allFinished && result.finished;
  }
  const double cpuSeconds = ProcessCpuSeconds() - cpuStart;
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (!allLoaded) {
    state.SkipWithError("the level did not load (run from the source tree, or set LEDGELINE_ASSETS)");
  } else if (!allFinished) {
    state.SkipWithError("the runner did not finish");
  }
  state.counters["racers"] = racers;
  state.counters["race_seconds"] = benchmark::Counter(raceSeconds / static_cast<double>(state.iterations()));
  state.counters["realtime_factor"] = benchmark::Counter(raceSeconds / cpuSeconds);
  state.counters["wall_realtime_factor"] = benchmark::Counter(raceSeconds / wallSeconds);
}
// Frames in µs: 20 ms (one physics step each, the headless default, as `--headless --level 6`
// plays) and 1/60 s, a phone's frame.
BENCHMARK(BM_HeadlessRace)
    ->ArgName("frame_us")
    ->Arg(20000)
    ->Arg(16667)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Building a level scene from its file: reading and checking the file, the racers, every course
// piece and volume, up to the scene's start.
void BM_LevelLoad(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  engine.GetOrAddSystem<AudioMixer>().SetDevice(
      std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
  game::InstallBuildList(engine.sceneManager());
  for (auto _ : state) {
    if (!engine.sceneManager().LoadNow(kRaceLevel)) state.SkipWithError("level did not load");
    engine.Tick(0.02f);  // the scene starts
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
