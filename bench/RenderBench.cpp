// Drawing a race frame at the phone's portrait size through Mesa's software renderer. The
// frame is finished (glFinish) inside the timing, so the figure is what the player waits for.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/desktop/DemoCourse.h"
#include "app/desktop/DemoHud.h"
#include "app/desktop/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Screen.h"

namespace {

// A crowded course: ~300 boxes, eight racers, the booster's sparkles and a trail.
constexpr ll::DemoCourseSettings kRaceFrame{.platformCount = 290, .racerCount = 8, .effects = true};

// Lifts the camera straight above the middle of the course, so every box is in view (and the
// shadowed stretch in front of the lens holds nothing: this measures the meshes alone).
void ShowWholeCourse(ll::Scene& scene) {
  ll::GameObject* cameraObject = scene.Find("Main Camera");
  cameraObject->transform().setPosition({0.0f, 800.0f, 435.0f});
  cameraObject->transform().setRotation(ll::AngleAxis(90.0f, ll::kRight));
  auto* camera = cameraObject->GetComponent<ll::Camera>();
  camera->farClip = 2000.0f;
  camera->fogStart = 2000.0f;
  camera->fogEnd = 2100.0f;
}

// What is drawn over the course: the race HUD and a banner, or nothing.
enum class Overlay { None, Hud };

void RenderCourse(benchmark::State& state, ll::RendererSettings settings, bool wholeCourse = false,
                  Overlay overlay = Overlay::None) {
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
    ll::Renderer renderer(settings);
    ll::Engine engine;
    if (!renderer.Initialize()) {
      state.SkipWithError("the renderer could not start on this GL context");
      ll::Log::SetConsoleEnabled(true);
      return;
    }
    ll::Scene& scene = engine.sceneManager().ResetToEmptyScene("Bench Course");
    const int width = window->drawableWidth(), height = window->drawableHeight();
    ll::Screen::SetResolution(width, height);
    ll::BuildDemoCourse(scene, kRaceFrame);
    if (wholeCourse) ShowWholeCourse(scene);
    // No interstitial: a race frame carries the HUD and the banner.
    if (overlay == Overlay::Hud) ll::BuildDemoHud(scene, {.ads = true, .interstitialAfterSeconds = 1.0e9f});
    for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);  // particles, trail and banner fill in
    for (auto _ : state) {
      renderer.Render(width, height, 0.5f);
      glFinish();
    }
    const ll::Renderer::FrameStats& stats = renderer.lastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["meshesDrawn"] = stats.drawnInstances;
    state.counters["shadowCasters"] = stats.shadowCasters;
    state.counters["effectQuads"] = stats.effectQuads;
    state.counters["interfaceQuads"] = stats.interfaceQuads;
    state.counters["pixels"] = width * height;
  }
  window.reset();
  ll::Screen::SetResolution(ll::Screen::kHeadlessWidth, ll::Screen::kHeadlessHeight);
  ll::Log::SetConsoleEnabled(true);
}
// The race frame as the game draws it: course, racers, effects, the HUD and a banner.
void BM_RenderFrame(benchmark::State& state) { RenderCourse(state, {}, false, Overlay::Hud); }
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same frame without its interface: the difference is what the HUD and the banner cost.
void BM_RenderFrameWithoutInterface(benchmark::State& state) { RenderCourse(state, {}); }
BENCHMARK(BM_RenderFrameWithoutInterface)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same frame without shadows: the difference is what the shadow map costs.
void BM_RenderFrameWithoutShadows(benchmark::State& state) { RenderCourse(state, {.shadows = false}); }
BENCHMARK(BM_RenderFrameWithoutShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

namespace {
// Every one of the ~300 boxes in one frame.
void BM_RenderFrameWholeCourse(benchmark::State& state) { RenderCourse(state, {}, true); }
BENCHMARK(BM_RenderFrameWholeCourse)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}  // namespace
