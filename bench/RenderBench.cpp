// Drawing a race frame at the phone's portrait size through Mesa's software renderer. The
// frame is finished (glFinish) inside the timing, so the figure is what the player waits for.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/desktop/DemoCourse.h"
#include "app/desktop/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace {

// A crowded course: ~300 boxes, eight racers, the booster's sparkles and a trail.
constexpr ll::DemoCourseSettings kRaceFrame{.platformCount = 290, .racerCount = 8, .effects = true};

void BM_RenderFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keep a display the caller chose
  ll::Log::SetConsoleEnabled(false);
  std::string error;
  std::unique_ptr<ll::SdlWindow> window = ll::SdlWindow::Create({.vsync = false}, error);
  if (!window) {
    ll::Log::SetConsoleEnabled(true);
    state.SkipWithError(error.c_str());
    return;
  }
  {
    ll::Renderer renderer;
    ll::Engine engine;
    if (!renderer.Initialize()) {
      state.SkipWithError("the renderer could not start on this GL context");
      ll::Log::SetConsoleEnabled(true);
      return;
    }
    ll::BuildDemoCourse(engine.sceneManager().ResetToEmptyScene("Bench Course"), kRaceFrame);
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);  // particles and trail fill in
    const int width = window->drawableWidth(), height = window->drawableHeight();
    for (auto _ : state) {
      renderer.Render(width, height, 0.5f);
      glFinish();
    }
    const ll::Renderer::FrameStats& stats = renderer.lastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["meshesDrawn"] = stats.drawnInstances;
    state.counters["shadowCasters"] = stats.shadowCasters;
    state.counters["effectQuads"] = stats.effectQuads;
    state.counters["pixels"] = width * height;
  }
  window.reset();
  ll::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
