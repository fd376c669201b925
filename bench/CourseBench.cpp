/*
 * Builds one race scene per run, then times the finish flag's Update alone by calling it directly;
 * each iteration first moves the racers with the clock stopped, and no engine tick runs inside the
 * loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/course/DistanceMeter.h"
#include "game/course/EndFlag.h"
#include "game/prefabs/CoursePrefabs.h"
#include "game/prefabs/RaceScenePrefabs.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace {

using namespace ll;

// One frame of the finish flag's standings: every racer measured, the list re-sorted and ranked.
// The racers swap places between frames so the sort has work to do. Per-racer cost is the figure.
void BM_StandingsFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
  // Instance is static and outlives this function's engine, so it is cleared both before the race
  // is spawned and at the end.
  game::GameManager::Instance.reset();
  // The argument counts the runner too: 8 gives 7 rivals.
  const int rivals = static_cast<int>(state.range(0)) - 1;
  game::RaceSetup setup;
  for (int i = 0; i < rivals; ++i) setup.rivalStarts.push_back({-5.0f + 0.3f * static_cast<float>(i), 0.8f, 0.0f});
  game::RaceObjects race = game::SpawnRace(scene, setup);
  game::EndFlag& flag = game::SpawnEndFlag(scene, {0, 0, 500}, {12, 3, 1}, *race.racers);
  engine.Tick(0.02f);
  std::vector<Transform*> racers;
  for (Transform* child : race.racers->transform().children()) {
    child->gameObject().GetComponent<Rigidbody>()->isKinematic = true;
    racers.push_back(child);
  }

  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++frame;
    for (std::size_t i = 0; i < racers.size(); ++i) {
      // 7 shares no factor with 8 or 32, so no two racers get the same z. With 8 racers, frame 1
      // puts the first three at 1, 0 and 7; next frame they stand at 2, 1 and 0, the leader having
      // wrapped to last.
      const float z = static_cast<float>((i * 7 + static_cast<std::size_t>(frame)) % racers.size());
      racers[i]->setPosition({racers[i]->position().x, 0.8f, z});
    }
    state.ResumeTiming();
    flag.Update();
    benchmark::DoNotOptimize(flag.distanceFromtheEnd.front().get());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(racers.size()));
  game::GameManager::Instance.reset();
}
BENCHMARK(BM_StandingsFrame)->Arg(8)->Arg(32);

}  // namespace
