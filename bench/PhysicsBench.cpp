/*
 * Times a physics step with eight racers on a walled course, and their sensing rays on their own.
 * Both benchmarks build the same scene and run 100 untimed steps before measuring. Within a step
 * each racer casts its rays and is then moved forward, and the world advances once after the last
 * of them. The replaced global allocation operators and the Bullet hooks feed one shared counter,
 * and differences between its readings split the allocations into those made during ray casts and
 * the rest.
 */
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

// Every heap allocation of the process, C++ and Bullet's own, goes through this counter so the
// benchmark can tell whether a ray cast allocates.
namespace {
// Relaxed order is enough, since the counter guards no other data. Its readings mean something
// only as differences, because it also counts allocations made before a benchmark starts.
std::atomic<std::size_t> heapAllocations{0};

void* CountedAlloc(std::size_t size) {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which operator new must not do on success, so an empty request
  // takes one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Reports failure by returning null, where CountedAlloc throws.
void* CountedBulletAlloc(std::size_t size) {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

// Replacements must have external linkage in the global namespace, hence the break in the
// anonymous one. Memory comes from malloc, so each delete form below has to end in free.
void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace ll;

constexpr float kStep = 0.02f;  // s
constexpr int kCourseLayer = 8;
constexpr int kRacerLayer = 9;
constexpr int kRows = 100;          // 3 boxes a row: floor and two edge walls
constexpr float kRowLength = 4.0f;  // units along +Z
constexpr float kRunSpeed = 8.0f;   // units/s
constexpr float kRayLength = 1.0f;  // units
constexpr int kRacers = 8;

void BuildCourse(Scene& scene) {
  for (int row = 0; row < kRows; ++row) {
    // Rows are spaced by exactly one box length, so the floor and walls join without gaps: row 0
    // covers z from -2 to 2, row 1 from 2 to 6.
    const float z = row * kRowLength;
    auto addBox = [&](Vector3 position, Vector3 size) {
      GameObject& box = scene.CreateGameObject("course");
      box.setLayer(kCourseLayer);
      box.transform().setPosition(position);
      box.AddComponent<BoxCollider>().size = size;
    };
    // The floor's top is at y = 0 and the walls' inner faces are at x = -5 and 5.
    addBox(Vector3(0.0f, -0.5f, z), Vector3(10.0f, 1.0f, kRowLength));
    addBox(Vector3(-5.5f, 1.0f, z), Vector3(1.0f, 3.0f, kRowLength));
    addBox(Vector3(5.5f, 1.0f, z), Vector3(1.0f, 3.0f, kRowLength));
  }
}

std::vector<Rigidbody*> BuildRacers(Scene& scene) {
  auto slippery = std::make_shared<PhysicMaterial>();
  slippery->dynamicFriction = slippery->staticFriction = 0.0f;
  // Minimum lets the zero win over whatever friction the course boxes have.
  slippery->frictionCombine = PhysicMaterialCombine::Minimum;
  std::vector<Rigidbody*> racers;
  for (int i = 0; i < kRacers; ++i) {
    GameObject& racer = scene.CreateGameObject("racer");
    racer.setLayer(kRacerLayer);
    // Spreads the racers from x = -4 to 4.05, between the walls.
    racer.transform().setPosition(Vector3(-4.0f + 1.15f * i, 1.0f, 2.0f));
    auto& capsule = racer.AddComponent<CapsuleCollider>();
    capsule.sharedMaterial = slippery;
    auto& body = racer.AddComponent<Rigidbody>();
    body.constraints = RigidbodyConstraints::FreezeRotation;
    racers.push_back(&body);
  }
  return racers;
}

// What every racer casts in a step: two forward, down, left, right, and the jump probe.
int CastSensingRays(const Rigidbody& racer) {
  const Vector3 p = racer.transform().position();
  const Vector3 feet = p + Vector3(0.0f, -0.8f, 0.4f);
  const Vector3 head = p + Vector3(0.0f, 0.8f, 0.4f);
  // 1 << 8 selects the course layer alone, so a ray never reports a racer, its own capsule
  // included.
  const int mask = 1 << kCourseLayer;
  RaycastHit hit;
  int hits = 0;
  hits += Physics::Raycast(feet, kForward, hit, kRayLength, mask);
  hits += Physics::Raycast(head, kForward, hit, kRayLength, mask);
  hits += Physics::Raycast(feet, -kUp, hit, kRayLength, mask);
  hits += Physics::Raycast(p, -kRight, hit, kRayLength, mask);
  // The racer at x = 4.05 reaches 5.05 with this ray, just past the wall's face at 5.
  hits += Physics::Raycast(p, kRight, hit, kRayLength, mask);
  hits += Physics::Raycast(feet, kForward, hit, kRayLength, mask);
  return hits;
}

struct StepCounts {
  std::size_t rayAllocations = 0;
  std::size_t rays = 0;
  int hits = 0;
};

void RunOneStep(PhysicsWorld& world, const std::vector<Rigidbody*>& racers, StepCounts& counts) {
  for (Rigidbody* racer : racers) {
    // Read right around the casts, so that allocations from moving the racer or stepping the world
    // stay out of the ray figure.
    const std::size_t before = heapAllocations.load(std::memory_order_relaxed);
    counts.hits += CastSensingRays(*racer);
    counts.rayAllocations += heapAllocations.load(std::memory_order_relaxed) - before;
    // Must match the number of casts in CastSensingRays, as the per-ray figures divide by it.
    counts.rays += 6;
    Transform& t = racer->transform();
    // Moves 8 * 0.02 = 0.16 units a step. From z = 2 a racer needs about 2438 steps to pass 98 * 4
    // = 392 and be sent back.
    t.Translate(Vector3(0.0f, 0.0f, kRunSpeed * kStep));
    // Back to the start line before the course ends, so any number of iterations fits.
    if (t.position().z > (kRows - 2) * kRowLength) t.setPosition(Vector3(t.position().x, 1.0f, 2.0f));
  }
  world.FixedStep(kStep);
}

// One physics step of a race: 8 racer capsules run by direct steps over a 300-box course and
// sense it with 48 short rays, then the world steps once.
void BM_PhysicsStep8Racers(benchmark::State& state) {
  // Set before the engine exists, so Bullet's allocations for this world are counted from the
  // first.
  btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
  Log::SetConsoleEnabled(false);
  Engine engine;
  Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
  BuildCourse(scene);
  const std::vector<Rigidbody*> racers = BuildRacers(scene);
  PhysicsWorld& world = scene.GetOrAddSystem<PhysicsWorld>();
  StepCounts warmUp;
  for (int i = 0; i < 100; ++i) RunOneStep(world, racers, warmUp);  // land and settle

  // Fresh counts leave the warm-up out and cover the same span as heapBefore, which the
  // subtraction after the loop relies on.
  StepCounts counts;
  const std::size_t heapBefore = heapAllocations.load();
  for (auto _ : state) RunOneStep(world, racers, counts);
  const std::size_t stepAllocations = heapAllocations.load() - heapBefore - counts.rayAllocations;

  state.SetItemsProcessed(state.iterations());
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_ray"] = static_cast<double>(counts.rayAllocations) / static_cast<double>(counts.rays);
  state.counters["allocs_per_step_outside_rays"] = static_cast<double>(stepAllocations) / steps;
  state.counters["ray_hit_share"] = counts.hits / static_cast<double>(counts.rays);
  benchmark::DoNotOptimize(counts.hits);
}
BENCHMARK(BM_PhysicsStep8Racers)->Unit(benchmark::kMicrosecond);

// The rays alone, to see their share of the step.
void BM_PhysicsSensingRays(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  Scene& scene = engine.sceneManager().ResetToEmptyScene("bench");
  BuildCourse(scene);
  const std::vector<Rigidbody*> racers = BuildRacers(scene);
  PhysicsWorld& world = scene.GetOrAddSystem<PhysicsWorld>();
  StepCounts warmUp;
  for (int i = 0; i < 100; ++i) RunOneStep(world, racers, warmUp);
  int hits = 0;
  for (auto _ : state) {
    // Nothing moves between iterations, so the same 48 rays are cast from the same poses each
    // time.
    for (Rigidbody* racer : racers) hits += CastSensingRays(*racer);
  }
  // An item here is one ray, while in the step benchmark it is a whole step.
  state.SetItemsProcessed(state.iterations() * kRacers * 6);
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsSensingRays)->Unit(benchmark::kMicrosecond);

}  // namespace
