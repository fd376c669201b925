// Drawing a race frame at the phone's portrait size through Mesa's software renderer. The
// frame is finished (glFinish) inside the timing, so the figure is what the player waits for.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/host/SdlWindow.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "game/BuildList.h"
#include "game/race/CameraControls.h"
#include "game/race/CameraOcclusionFade.h"
#include "game/race/CameraSwing.h"

namespace {

constexpr int kRaceLevel = 6;  // build index; seven rivals and the runner at the start
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Stops the race camera's own steering and lifts it straight above the middle of the course, so
// every mesh is in view (and the shadowed stretch in front of the lens holds little: this
// measures the meshes). The course runs along +Z, up the portrait picture.
void ShowWholeCourse(ll::Scene& scene) {
  ll::GameObject* cameraObject = scene.Find("Main Camera");
  for (ll::Component* steering : std::initializer_list<ll::Component*>{
           cameraObject->GetComponent<ll::game::CameraControls>(), cameraObject->GetComponent<ll::game::CameraSwing>(),
           cameraObject->GetComponent<ll::game::CameraOcclusionFade>(), cameraObject->GetComponent<ll::Animator>()}) {
    if (steering) steering->setEnabled(false);
  }
  float nearest = 0.0f, farthest = 0.0f;
  for (const ll::MeshRenderer* mesh : scene.FindObjectsOfType<ll::MeshRenderer>()) {
    const float z = mesh->transform().position().z;
    nearest = std::min(nearest, z);
    farthest = std::max(farthest, z);
  }
  constexpr float kHeightPerLength = 1.0f;  // a 60° view from this high spans the length with room
  const float length = farthest - nearest;
  cameraObject->transform().setPosition({0.0f, length * kHeightPerLength, (nearest + farthest) * 0.5f});
  cameraObject->transform().setRotation(ll::AngleAxis(90.0f, ll::kRight));
  auto* camera = cameraObject->GetComponent<ll::Camera>();
  camera->farClip = length * 2.0f;
  camera->fogStart = length * 2.0f;
  camera->fogEnd = length * 2.1f;
}

// What is drawn over the course: the race interface, or nothing.
enum class Overlay { None, Hud };

void HideInterface(ll::Scene& scene) {
  for (ll::Canvas* canvas : scene.FindObjectsOfType<ll::Canvas>()) canvas->gameObject().SetActive(false);
}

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
    const int width = window->drawableWidth(), height = window->drawableHeight();
    ll::Screen::SetResolution(width, height);
    engine.GetOrAddSystem<ll::AudioMixer>().SetDevice(
        std::make_unique<ll::NullAudioDevice>(ll::NullAudioDevice::kDefaultSampleRate, false));
    ll::game::InstallBuildList(engine.sceneManager());
    if (!engine.sceneManager().LoadNow(kRaceLevel)) {
      state.SkipWithError("the race level could not be opened");
      ll::Log::SetConsoleEnabled(true);
      return;
    }
    for (int i = 0; i < 60; ++i) engine.Tick(kFrameSeconds);  // the racers stand at the start, the banner is in
    ll::Scene& scene = engine.sceneManager().activeScene();
    if (overlay == Overlay::None) HideInterface(scene);
    if (wholeCourse) ShowWholeCourse(scene);
    for (int i = 0; i < 3; ++i) engine.Tick(kFrameSeconds);  // the camera's last two fixed steps where it now is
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
  ll::Log::SetConsoleEnabled(true);
}
// The race frame as the game draws it: the course at the start, eight racers, the race interface.
void BM_RenderFrame(benchmark::State& state) { RenderCourse(state, {}, false, Overlay::Hud); }
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same frame without the race interface (the ad banner stays): the difference is what the
// interface costs.
void BM_RenderFrameWithoutInterface(benchmark::State& state) { RenderCourse(state, {}); }
BENCHMARK(BM_RenderFrameWithoutInterface)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same frame without shadows: the difference is what the shadow map costs.
void BM_RenderFrameWithoutShadows(benchmark::State& state) { RenderCourse(state, {.shadows = false}); }
BENCHMARK(BM_RenderFrameWithoutShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

namespace {
// Every mesh of the course in one frame.
void BM_RenderFrameWholeCourse(benchmark::State& state) { RenderCourse(state, {}, true); }
BENCHMARK(BM_RenderFrameWholeCourse)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}  // namespace
