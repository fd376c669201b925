// The game's own work in one frame of a race as the window runs it: level 6 with its eight
// racers, the autopilot on the runner's stick, Engine::Tick(1/60) with a draw step that places
// every mesh where the renderer would draw it (interpolated between physics steps). The GPU's
// part is BM_RenderFrame's. Per-frame times are recorded so the slow frames show, not only the
// mean: a frame that misses its 16.7 ms is a stutter however fast the others are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/DrawPose.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/BuildList.h"
#include "game/autopilot/Autopilot.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "game/ui/UIManager.h"

namespace {

using namespace ll;

constexpr int kLevel = 6;  // build index; seven rivals and the runner
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Loads the level, lets its scene start and starts the race with the autopilot steering.
bool StartRace(Engine& engine) {
  if (!engine.sceneManager().LoadNow(kLevel)) return false;
  engine.Tick(kFrameSeconds);
  Scene& scene = engine.sceneManager().activeScene();
  auto* runner = scene.FindObjectOfType<game::PlayerScript>();
  if (!runner || !runner->joystick || !game::UIManager::Instance) return false;
  auto& pilot = scene.CreateGameObject("Autopilot").AddComponent<game::Autopilot>();
  pilot.runner = *runner;
  pilot.joystick = runner->joystick;
  game::UIManager::Instance->StartGamePressed();
  return true;
}

// What the renderer asks of the scene before it talks to the GPU: every visible mesh's draw
// position. The sum keeps the compiler from dropping the work.
void PlaceMeshes(Engine& engine, float& checksum) {
  const float alpha = engine.interpolationAlpha();
  for (const MeshRenderer* mesh : engine.sceneManager().activeScene().FindObjectsOfType<MeshRenderer>()) {
    if (!mesh->enabled()) continue;
    const Vector3 at = DrawPosition(mesh->transform(), alpha);
    checksum += at.x + at.y + at.z;
  }
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
  const std::size_t index = std::min(rank, values.size() - 1);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index];
}

void BM_GameFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  {
    Engine engine({.randomSeed = 1});
    engine.GetOrAddSystem<AudioMixer>().SetDevice(
        std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
    game::InstallBuildList(engine.sceneManager());
    float checksum = 0.0f;
    engine.SetRenderCallback([&] { PlaceMeshes(engine, checksum); });
    if (!StartRace(engine)) {
      state.SkipWithError("level 6 could not be raced");
      Log::SetConsoleEnabled(true);
      return;
    }
    int racers = 1 + static_cast<int>(engine.sceneManager().activeScene().FindObjectsOfType<game::Enemy>().size());

    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    int races = 1;
    for (auto _ : state) {
      const auto begin = std::chrono::steady_clock::now();
      engine.Tick(kFrameSeconds);
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
      if (game::GameManager::Instance && game::GameManager::Instance->gameEnded) {
        state.PauseTiming();  // only racing frames count; the next race starts from the line
        StartRace(engine);
        ++races;
        state.ResumeTiming();
      }
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["racers"] = racers;
    state.counters["races"] = races;
  }
  game::GameManager::Instance.reset();
  game::UIManager::Instance.reset();
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
