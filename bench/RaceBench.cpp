#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/course/CourseBuilder.h"
#include "game/prefabs/RaceScenePrefabs.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace {

using namespace ll;

constexpr float kStep = 0.02f;
constexpr int kRows = 100;  // a floor and two side walls a row: 300 boxes
constexpr float kRowLength = 4.0f;

void LayCourse(Scene& scene) {
  game::CourseBuilder course(scene);
  for (int row = 0; row < kRows; ++row) {
    const float z = row * kRowLength - 10.0f;
    course.Platform(0, 0, z, kRowLength, 12);
    course.SideWall(-6.5f, 0, z, kRowLength, 3);
    course.SideWall(6.5f, 0, z, kRowLength, 3);
  }
}

// One frame of a race with one physics step in it: the runner and 7 rivals sense (40 rays),
// run and file their steering pushes (7 timers), the routines and timers due run, Bullet steps, the
// animators and effects advance.
void BM_RaceStep(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
  LayCourse(scene);
  game::RaceSetup setup;
  for (int i = 0; i < 7; ++i) setup.rivalStarts.push_back({-4.5f + 1.5f * i, 0.8f, 0.0f});
  game::GameManager::Instance.reset();
  game::RaceObjects race = game::SpawnRace(scene, setup);
  GameObject& target = scene.CreateGameObject("target");
  target.transform().setPosition({3, 0, 50});
  for (auto& rival : race.rivals) rival->nearestPlatform = target;
  engine.Tick(kStep);
  race.manager->StartGame();
  for (int i = 0; i < 50; ++i) engine.Tick(kStep);

  int sinceReset = 0;
  for (auto _ : state) {
    engine.Tick(kStep);
    if (++sinceReset == 2000) {  // keep everyone on the course
      state.PauseTiming();
      race.runner->transform().setPosition({0, 0.8f, 0});
      for (std::size_t i = 0; i < race.rivals.size(); ++i)
        race.rivals[i]->transform().setPosition(setup.rivalStarts[i]);
      sinceReset = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  game::GameManager::Instance.reset();
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond);

}  // namespace
