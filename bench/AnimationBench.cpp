/*
 * Times whole engine ticks over a scene that holds only what is measured: many animators sharing
 * one controller, or a single particle emitter. Each benchmark silences the console log and builds
 * its scene before the timing loop, so setup stays out of the figures. The item counts then turn
 * time per tick into a cost per animator or per particle.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using Mode = ll::AnimatorConditionMode;

std::shared_ptr<const ll::AnimatorController> RacerLikeController() {
  ll::AnimatorController::Builder b("Racer");
  b.AddBool("CanRun").AddBool("Grounded", true).AddBool("LeftWall").AddBool("RightWall").AddBool("FrontWall");
  b.AddTrigger("Jump").AddTrigger("Slide").AddTrigger("Vault");
  for (const char* state : {"Idle", "Run", "Jump", "WallLeft", "WallRight", "Climb", "Slide", "Vault"}) {
    b.AddState(state);
  }
  b.AddTransition("Idle", "Run").When("CanRun", Mode::If).Blend(0.1f);
  b.AddAnyStateTransition("Jump").When("Jump", Mode::If).Blend(0.05f);
  b.AddAnyStateTransition("Slide").When("Slide", Mode::If);
  b.AddAnyStateTransition("Vault").When("Vault", Mode::If);
  b.AddTransition("Run", "WallLeft").When("LeftWall", Mode::If).When("Grounded", Mode::IfNot);
  b.AddTransition("Run", "WallRight").When("RightWall", Mode::If).When("Grounded", Mode::IfNot);
  b.AddTransition("Run", "Climb").When("FrontWall", Mode::If);
  for (const char* back : {"Jump", "WallLeft", "WallRight", "Climb", "Slide", "Vault"}) {
    // Each of these states leads back to Run once Grounded is true, subject to the exit time, so
    // an animator can leave Run again and keep cycling.
    b.AddTransition(back, "Run").When("Grounded", Mode::If).ExitTime(0.9f);
  }
  return b.Build();
}

// One frame of the state machines of many racers that set their sensing parameters by id each
// frame, as the racers do; reported per animator.
void BM_AnimatorFrame(benchmark::State& state) {
  ll::Log::SetConsoleEnabled(false);
  ll::Engine engine;
  ll::Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
  const auto controller = RacerLikeController();
  const int count = static_cast<int>(state.range(0));
  std::vector<ll::Animator*> animators;
  for (int i = 0; i < count; ++i) {
    auto& a = scene.CreateGameObject("racer").AddComponent<ll::Animator>();
    a.setRuntimeAnimatorController(controller);
    a.SetBool("CanRun", true);
    animators.push_back(&a);
  }
  // The names are hashed once here, so the loop passes ids and no string hashing is timed.
  const int grounded = ll::Animator::StringToHash("Grounded");
  const int leftWall = ll::Animator::StringToHash("LeftWall");
  bool flip = false;
  for (auto _ : state) {
    // The two bools are always opposite. The first frame sets Grounded true and LeftWall false;
    // the second reverses them, which is the pair Run to WallLeft asks for; the third meets the
    // condition back to Run.
    flip = !flip;
    for (ll::Animator* a : animators) {
      a->SetBool(grounded, flip);
      a->SetBool(leftWall, !flip);
    }
    engine.Tick(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorFrame)->Arg(16)->Arg(256);

// One frame of an emitter holding a steady population of falling particles; per particle.
void BM_ParticleFrame(benchmark::State& state) {
  ll::Log::SetConsoleEnabled(false);
  ll::Engine engine;
  ll::Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
  const int population = static_cast<int>(state.range(0));
  ll::ParticleSystem* ps = nullptr;
  {
    ll::Scene::BuildScope build(scene);
    ps = &scene.CreateGameObject("confetti").AddComponent<ll::ParticleSystem>();
    ps->main().maxParticles = population;
    ps->main().startLifetime = 1.0f;
    ps->main().gravityModifier = 0.5f;
    // For 1000 particles this asks for 1200 a second living 1 s each, so maxParticles, not the
    // rate, sets the population.
    ps->emission().rateOverTime = static_cast<float>(population) * 1.2f;
  }
  for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60.0f);  // fill up to the limit
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  // The count is read once after the loop and applied to all iterations, so it relies on the
  // population staying steady.
  state.SetItemsProcessed(state.iterations() * ps->particleCount());
}
BENCHMARK(BM_ParticleFrame)->Arg(1000)->Arg(10000);

}  // namespace
