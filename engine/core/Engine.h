#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace ll {

// An engine-wide service advanced once per frame (animators, particles, trails, audio, input).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Start of the frame, before any game code (input is read here).
  virtual void BeginFrame() {}
  // Step 4 of the frame, after LateUpdate, with the frame's scaled duration.
  virtual void Advance(float /*deltaTime*/) {}
  // Lower runs first in both passes.
  virtual int order() const { return 0; }
};

namespace engine_detail {
std::size_t NewSystemSlot();
// A small number per system type, the same in every engine: the index of its system.
template <class T>
std::size_t SystemSlot() {
  static const std::size_t slot = NewSystemSlot();
  return slot;
}
// The stand-in answer of a facade called with no engine running on this thread.
[[nodiscard]] bool ReportNoEngine(const char* facade);
}  // namespace engine_detail

struct EngineSettings {
  float fixedDeltaTime = 0.02f;   // s, the physics step
  float maximumDeltaTime = 0.1f;  // s, frames longer than this are clamped
  std::uint64_t randomSeed = 1;   // seeds `Random`
};

// One engine instance drives one game. The frame, in order:
//  1. a pending scene switch; posted main-thread work; `Start` of components that have not
//     started yet (so it comes before their first update);
//  2. zero or more fixed steps from an accumulator: `FixedUpdate` of the active behaviours whose
//     class has one (each pass visits only the behaviours that override its hook), then
//     the scene systems' step (physics: transforms pushed into the world, one Bullet step, bodies
//     pulled back, trigger and collision callbacks in a stable order);
//  3. `Update`; timed routines whose wait is over; delayed calls (`Invoke`); `LateUpdate`;
//  4. engine systems advance (animators, particles, trails, audio mixer);
//  5. drawing (desktop only, interpolated between the last two fixed steps); then objects
//     destroyed during the frame are freed.
//
// An engine also owns the services its game reaches through static facades (the saved-progress
// store, the screen, the application's focus and URL opener, haptics, the Android bridge, the
// random numbers): each is an engine system made on first use and destroyed with the engine, so
// the next engine starts with fresh ones. The engine made last on a thread is that thread's
// current engine, until it is destroyed; other threads do not see it, so two engines can run
// side by side on two threads.
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // The current engine's system T, for a facade (`Screen::width`, `PlayerPrefs::GetInt`, ...).
  // Without an engine on this thread the call is a mistake of ours: the developer build stops
  // on it; a release build says so in one log line (once per thread and facade) and answers
  // from a stand-in of this thread that no engine sees.
  template <class T>
  static T& CurrentSystem(const char* facade) {
    if (Engine* engine = CurrentOrNull()) return engine->GetOrAddSystem<T>();
    thread_local T standIn;
    thread_local bool reported = engine_detail::ReportNoEngine(facade);
    static_cast<void>(reported);
    return standIn;
  }

  // Runs one frame of `frameSeconds` of real time.
  void Tick(float frameSeconds);
  // Runs whole frames of `frameSeconds` until `seconds` of real time have passed.
  void Simulate(float seconds, float frameSeconds = 1.0f / 60.0f);

  SceneManager& sceneManager() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  // The seed `Random` started from: systems with a private generator seed theirs from it, so a
  // seeded run replays them too without drawing from the game's sequence.
  std::uint64_t randomSeed() const { return randomSeed_; }
  // Fraction of a fixed step that the accumulator holds: how far drawing interpolates.
  float interpolationAlpha() const;

  template <class T>
  T& GetOrAddSystem() {
    if (T* found = FindSystem<T>()) return *found;
    auto system = std::make_unique<T>();
    T& ref = *system;
    AddSystem(engine_detail::SystemSlot<T>(), std::move(system));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const std::size_t slot = engine_detail::SystemSlot<T>();
    return slot < systems_.size() ? static_cast<T*>(systems_[slot].get()) : nullptr;
  }
  // Installs a system under the type key `Key` (a backend replacing the default one).
  template <class Key>
  void InstallSystem(std::unique_ptr<Key> system) {
    AddSystem(engine_detail::SystemSlot<Key>(), std::move(system));
  }

  // Hands `work` to the main thread; runs at the start of the next frame. Thread-safe: the only
  // door into the engine for other threads (platform SDK notifications).
  void Post(std::function<void()> work);

  void ScheduleInvoke(Behaviour& target, std::function<void()> call, float seconds);
  void CancelInvokes(const Behaviour& target);
  void ScheduleDestroy(ObjectId object, float seconds);

  // Called at step 5 of every frame by the windowed game (app/host).
  void SetRenderCallback(std::function<void()> render) { render_ = std::move(render); }
  // Whether frames are drawn. The one place that decides it: without a renderer (a headless race)
  // the work that only shows on screen stays out: posing figures, particles (but those set to
  // simulate always), trails and the updates of behaviours marked `drawingOnly`.
  bool drawsFrames() const { return static_cast<bool>(render_); }

 private:
  struct DelayedCall {
    ObjectId target;  // behaviour for Invoke; any object for a delayed destroy
    double at;
    std::function<void()> call;  // empty: destroy the target
  };
  void AddSystem(std::size_t slot, std::unique_ptr<EngineSystem> system);
  void RunPosted();
  void RunDelayedCalls();

  TimeState time_;
  double accumulator_ = 0.0;
  SceneManager scenes_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // by engine_detail::SystemSlot of their type
  std::vector<EngineSystem*> systemOrder_;
  std::vector<EngineSystem*> systemsThisFrame_;  // the walk of one frame; kept to reuse its storage
  std::vector<DelayedCall> delayed_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::function<void()> render_;
  Engine* previous_ = nullptr;
  std::uint64_t randomSeed_ = 1;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
  SceneManager& scenes = Engine::Current().sceneManager();
  if (T* found = scenes.activeScene().FindObjectOfType<T>(includeInactive)) return found;
  return scenes.persistentScene().FindObjectOfType<T>(includeInactive);
}

}  // namespace ll
