// Whole launches of the built game, as a player starts it: a headless race from start to result
// line, and the window from start to its first frame and through a while at the main menu.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"

namespace {

using namespace ll::bench;

const std::string kRaceLevel = "6";  // the runner and 7 rivals over every kind of section

// The window loop's own measure of its start, from the kernel's start of the process.
std::optional<double> FirstFrameMilliseconds(const std::string& output) {
  static const std::regex line("First frame after ([0-9]+) ms");
  std::smatch match;
  if (!std::regex_search(output, match, line)) return std::nullopt;
  return std::strtod(match[1].str().c_str(), nullptr);
}

// Runs the game once per iteration, each time with a fresh data directory, and reports the means
// of the child's wall time (as the benchmark's time) and CPU time, and its peak memory. `whyBad`
// names what went wrong with a run (an exit other than 0 included), empty when nothing did; the
// first bad run stops the benchmark with that error.
template <typename WhyBad>
void MeasureLaunches(benchmark::State& state, std::vector<std::string> arguments,
                     const std::vector<std::string>& environment, WhyBad whyBad) {
  double cpuSeconds = 0.0, peakMiB = 0.0;
  arguments.push_back("--data-dir");
  for (auto _ : state) {
    ScratchDirectory dataDirectory;
    if (!dataDirectory.made()) {
      state.SkipWithError("no temporary directory for the saved progress");
      return;
    }
    arguments.push_back(dataDirectory.path());
    const ChildRun run = RunGame(arguments, environment);
    arguments.pop_back();
    if (const std::string why = whyBad(run); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    cpuSeconds += run.cpuSeconds;
    peakMiB = std::max(peakMiB, run.peakMiB);
  }
  state.counters["child_cpu_ms"] = benchmark::Counter(cpuSeconds * 1000.0, benchmark::Counter::kAvgIterations);
  state.counters["peak_MiB"] = peakMiB;
}

// `ledgeline --headless --level 6 --autopilot --seed 3`: loading, the race, the end window's
// count and the result line, in a process of its own.
void BM_HeadlessProcess(benchmark::State& state) {
  MeasureLaunches(state, {"--headless", "--level", kRaceLevel, "--autopilot", "--seed", "3"}, {},
                  [](const ChildRun& run) -> std::string {
                    if (!run.ok()) return run.failure;
                    if (run.output.find("result level=" + kRaceLevel) == std::string::npos)
                      return "the game printed no result line";
                    return {};
                  });
}
BENCHMARK(BM_HeadlessProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

// The window on SDL's offscreen driver (Mesa EGL), which needs no display. `--frames 2` measures
// the start to the first frame; `--frames 180` holds the main menu for three seconds at 60 frames
// a second, where its memory settles.
void BM_WindowLaunch(benchmark::State& state) {
  double firstFrameMs = 0.0;
  MeasureLaunches(state, {"--frames", std::to_string(state.range(0))}, {"SDL_VIDEODRIVER=offscreen"},
                  [&firstFrameMs](const ChildRun& run) -> std::string {
                    const std::optional<double> milliseconds = FirstFrameMilliseconds(run.output);
                    if (run.started && !milliseconds) {
                      return "no display driver works: the window showed no frame on SDL_VIDEODRIVER=offscreen (" +
                             (run.ok() ? std::string("it exited 0") : run.failure) + ")";
                    }
                    if (!run.ok()) return run.failure;
                    firstFrameMs += *milliseconds;
                    return {};
                  });
  state.counters["first_frame_ms"] = benchmark::Counter(firstFrameMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowLaunch)->ArgName("frames")->Arg(2)->Arg(180)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
