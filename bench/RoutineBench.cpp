#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

class Host : public ll::Behaviour {
 public:
  int finished = 0;
  ll::Routine WaitOnce() {
    co_await ll::NextFrame{};
    ++finished;
  }
};

// Starting a routine, one wait, resuming it and finishing, with the frame pool warm. The frame
// around it is an empty scene, so the figure is the routine's own cost plus one loop turn.
void BM_RoutineStartResume(benchmark::State& state) {
  ll::Log::SetConsoleEnabled(false);
  ll::Engine engine;
  ll::Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
  Host& host = scene.CreateGameObject("host").AddComponent<Host>();
  constexpr int kBatch = 256;
  engine.Tick(0.0f);
  const std::size_t heapBefore = ll::RoutineFramePool::heapAllocations();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) host.StartCoroutine(host.WaitOnce());
    engine.routines().ResumeDue();  // same frame: nothing is due yet
    engine.time().frameCount += 1;
    engine.routines().ResumeDue();  // next frame: all resume and finish
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["heap_frames_after_warmup"] =
      static_cast<double>(ll::RoutineFramePool::heapAllocations() - heapBefore);
  benchmark::DoNotOptimize(host.finished);
}
BENCHMARK(BM_RoutineStartResume);

}  // namespace

BENCHMARK_MAIN();
