#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioClip.h"
#include "game/audio/SoundBank.h"

namespace {

constexpr std::shared_ptr<ll::AudioClip> ll::game::SoundBank::*kEveryClip[] = {
    &ll::game::SoundBank::menuMusic, &ll::game::SoundBank::raceMusic, &ll::game::SoundBank::endTrack,
    &ll::game::SoundBank::click, &ll::game::SoundBank::boost};

// The whole bank baked at once: what every process paid at start-up before the baking moved off
// the way to the first frame, and what a worker thread now does while the menu shows.
void BM_BakeSoundBankAtOnce(benchmark::State& state) {
  for (auto _ : state) {
    const ll::game::SoundBank bank = ll::game::SoundBank::Make();
    for (auto clip : kEveryClip) (bank.*clip)->Bake();
    benchmark::DoNotOptimize(bank.menuMusic->samples().data());
  }
}
BENCHMARK(BM_BakeSoundBankAtOnce)->Unit(benchmark::kMillisecond);

// The bank baked a step at a time, as the slices of a frame do. `longest_step_ms` is the most a
// frame's slice can overrun its budget by; `steps` is how finely the work is cut.
void BM_BakeSoundBankStepByStep(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double longest = 0.0;
  double steps = 0.0;
  for (auto _ : state) {
    const ll::game::SoundBank bank = ll::game::SoundBank::Make();
    steps = 0.0;
    for (auto clip : kEveryClip) {
      for (bool ready = false; !ready; ++steps) {
        const auto start = Clock::now();
        ready = (bank.*clip)->BakeStep();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    }
  }
  state.counters["longest_step_ms"] = longest;
  state.counters["steps"] = steps;
}
BENCHMARK(BM_BakeSoundBankStepByStep)->Unit(benchmark::kMillisecond);

// Getting a bank: all that a silent run pays for its sounds.
void BM_MakeSoundBank(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ll::game::SoundBank::Make());
}
BENCHMARK(BM_MakeSoundBank);

}  // namespace
