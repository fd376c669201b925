#include <benchmark/benchmark.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/course/GameLayers.h"
#include "game/levels/CoursePlanner.h"
#include "game/levels/LevelSceneBuilder.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace {

using namespace ll;

constexpr float kStep = 0.02f;
constexpr int kShortCourse = 20;   // sections: about a race's worth of course
constexpr int kLongCourse = 320;   // sections: far more course than anyone reaches in the bench
constexpr int kStepsPerLap = 500;  // 10 s of race, then everyone goes back to the start line

// Every kind of section in turn, so a course of any length has the same mix of pieces.
void LaySection(game::CoursePlanner& course, int index) {
  const float side = index % 2 == 0 ? 1.0f : -1.0f;
  switch (index % 10) {
    case 0: course.Gap(3.0f); break;
    case 1: course.Step(); break;
    case 2: course.Hurdle(); break;
    case 3: course.BoosterGap(3.5f, 0.0f, side); break;
    case 4: course.SlideBar(); break;
    case 5: course.Climb(3.5f); break;
    case 6: course.Vault(); break;
    case 7: course.SideBoosters(4.0f); break;
    case 8: course.Gap(2.5f, 1.0f); break;
    default: course.WallWithLane(4.0f, side); break;
  }
  course.Run(6.0f);
}

game::LevelDescription CourseOf(int sections, int rivals) {
  game::LevelDescription level;
  game::CoursePlanner course(level);
  course.Start(rivals, 8.0f);
  for (int i = 0; i < sections; ++i) LaySection(course, i);
  course.Finish();
  return level;
}

// Before the engine: nothing logs. (The engine's saves go to memory of its own.)
struct QuietSetup {
  QuietSetup() { Log::SetConsoleEnabled(false); }
};

// A race on a laid course, started and run for a second.
struct BenchRace {
  QuietSetup quiet;
  Engine engine;
  game::LevelDescription level;
  game::LevelObjects objects;
  std::vector<Transform*> racers;  // the runner, then the rivals
  std::vector<Vector3> starts;

  BenchRace(int sections, int rivals) : level(CourseOf(sections, rivals)) {
    engine.GetOrAddSystem<AudioMixer>().SetDevice(
        std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
    Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
    game::GameManager::Instance.reset();
    objects = game::BuildLevelScene(scene, level);
    racers.push_back(&objects.race.runner->transform());
    starts.push_back(level.runnerStart);
    for (std::size_t i = 0; i < objects.race.rivals.size(); ++i) {
      racers.push_back(&objects.race.rivals[i]->transform());
      starts.push_back(level.rivalStarts[i]);
    }
    engine.Tick(kStep);
    objects.race.manager->StartGame();
    for (int i = 0; i < 50; ++i) engine.Tick(kStep);
  }
  ~BenchRace() { game::GameManager::Instance.reset(); }

  void BackToTheStart() {
    for (std::size_t i = 0; i < racers.size(); ++i) racers[i]->setPosition(starts[i]);
  }
};

double PiecesOf(const game::LevelDescription& level) {
  return static_cast<double>(level.platforms.size() + level.frontWalls.size() + level.sideWalls.size() +
                             level.steps.size() + level.obstacleBlocks.size() + level.edgeWalls.size());
}

// One frame of a headless race with one physics step in it (sensing, steering, Bullet, events,
// animators; sound advanced but not mixed, as in headless races), the racers kept within the
// course's first sections so only the course's length differs.
void RunRace(benchmark::State& state, int sections, int rivals) {
  BenchRace race(sections, rivals);
  int sinceLap = 0;
  for (auto _ : state) {
    race.engine.Tick(kStep);
    if (++sinceLap == kStepsPerLap) {
      state.PauseTiming();
      race.BackToTheStart();
      sinceLap = 0;
      state.ResumeTiming();
    }
  }
  state.counters["pieces"] = PiecesOf(race.level);
  state.SetItemsProcessed(state.iterations());
}

// The physics world's own step on the same courses, without the scripts: every racer runs
// straight on and casts six rays, as the racers sense, then Bullet steps.
void BM_CoursePhysicsStep(benchmark::State& state) {
  BenchRace race(static_cast<int>(state.range(0)), 7);
  PhysicsWorld& world = PhysicsWorld::Of(race.engine.sceneManager().activeScene());
  std::vector<Rigidbody*> bodies;
  for (Transform* racer : race.racers) bodies.push_back(racer->gameObject().GetComponent<Rigidbody>());
  const int mask = game::kEnvironmentMask;
  int sinceLap = 0, hits = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const Vector3 v = bodies[i]->velocity();
      bodies[i]->setVelocity({0.0f, v.y, 7.0f});
      const Vector3 p = race.racers[i]->position();
      const Vector3 head = p + Vector3(0.0f, 0.8f, 0.0f);
      hits += world.Raycast(p, kForward, 1.0f, mask, nullptr);
      hits += world.Raycast(head, kForward, 1.0f, mask, nullptr);
      hits += world.Raycast(p, -kUp, 1.2f, mask, nullptr);
      hits += world.Raycast(p, kRight, 1.0f, mask, nullptr);
      hits += world.Raycast(p, -kRight, 1.0f, mask, nullptr);
      hits += world.Raycast(p, kForward, 2.0f, mask, nullptr);
    }
    world.FixedStep(kStep);
    if (++sinceLap == kStepsPerLap) {
      state.PauseTiming();
      race.BackToTheStart();
      sinceLap = 0;
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["pieces"] = PiecesOf(race.level);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoursePhysicsStep)->Arg(kShortCourse)->Arg(kLongCourse)->Unit(benchmark::kMicrosecond);

// The step against the course's length, with the usual field of 7 rivals.
void BM_CourseLengthStep(benchmark::State& state) { RunRace(state, static_cast<int>(state.range(0)), 7); }
BENCHMARK(BM_CourseLengthStep)->Arg(kShortCourse)->Arg(kLongCourse)->Unit(benchmark::kMicrosecond);

// The step against the number of rivals, on a short course.
void BM_RivalCountStep(benchmark::State& state) { RunRace(state, kShortCourse, static_cast<int>(state.range(0))); }
BENCHMARK(BM_RivalCountStep)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
