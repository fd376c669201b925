#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "game/autopilot/PlayerModel.h"
#include "game/headless/BalanceReport.h"
#include "game/headless/HeadlessRace.h"

namespace {

using namespace ll;

// The balance report is run by designers after every retune, so it has to stay quick: 12 levels
// × 20 seeds × 3 players = 720 races in under a minute on 2 cores is 120 core-seconds, so one
// race of the report must cost under about 160 ms of one core (engine, level load and race).
constexpr int kRaceLevel = 6;  // the runner and 7 rivals over every kind of section
constexpr int kReportSeeds = 20;

// One race of the report as a worker plays it: no end window, stopped once only last place is
// left. Each iteration takes the report's next seed, so the mean covers the spread of races the
// report plays rather than one replay. Arg: the player, in the report's order (idle, casual,
// expert); the idle runner's races are the ones that run until the rivals are all in.
// `realtime_factor` is race seconds per wall-clock second.
void BM_BalanceRace(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const game::PlayerModel player = game::kPlayerModels[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(game::PlayerModelName(player));
  double raceSeconds = 0.0;
  bool allLoaded = true;
  std::uint64_t seed = 0;
  for (auto _ : state) {
    seed = seed % kReportSeeds + 1;
    const game::HeadlessRaceResult result = game::PlayHeadlessRace(game::BalanceRaceOptions(kRaceLevel, seed, player));
    raceSeconds += result.raceSeconds;
    allLoaded = allLoaded && result.loaded;
  }
  if (!allLoaded) state.SkipWithError("the level did not load (run from the source tree, or set LEDGELINE_ASSETS)");
  state.counters["race_seconds"] = benchmark::Counter(raceSeconds / static_cast<double>(state.iterations()));
  state.counters["realtime_factor"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceRace)
    ->ArgName("player")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
