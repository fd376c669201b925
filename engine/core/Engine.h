#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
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
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // Runs one frame of `frameSeconds` of real time.
  void Tick(float frameSeconds);
  // Runs whole frames of `frameSeconds` until `seconds` of real time have passed.
  void Simulate(float seconds, float frameSeconds = 1.0f / 60.0f);

  SceneManager& sceneManager() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  // Fraction of a fixed step that the accumulator holds: how far drawing interpolates.
  float interpolationAlpha() const;

  template <class T>
  T& GetOrAddSystem() {
    auto it = systems_.find(typeid(T));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto system = std::make_unique<T>();
    T& ref = *system;
    AddSystem(typeid(T), std::move(system));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Installs a system under the type key `Key` (a backend replacing the default one).
  template <class Key>
  void InstallSystem(std::unique_ptr<Key> system) {
    AddSystem(typeid(Key), std::move(system));
  }

  // Hands `work` to the main thread; runs at the start of the next frame. Thread-safe: the only
  // door into the engine for other threads (platform SDK notifications).
  void Post(std::function<void()> work);

  void ScheduleInvoke(Behaviour& target, std::function<void()> call, float seconds);
  void CancelInvokes(const Behaviour& target);
  void ScheduleDestroy(ObjectId object, float seconds);

  // Called at step 5 of every frame by the desktop app.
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
  void AddSystem(std::type_index key, std::unique_ptr<EngineSystem> system);
  void RunPosted();
  void RunDelayedCalls();

  TimeState time_;
  double accumulator_ = 0.0;
  SceneManager scenes_;
  RoutineScheduler routines_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  std::vector<EngineSystem*> systemsThisFrame_;  // the walk of one frame; kept to reuse its storage
  std::vector<DelayedCall> delayed_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::function<void()> render_;
  Engine* previous_ = nullptr;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
  SceneManager& scenes = Engine::Current().sceneManager();
  if (T* found = scenes.activeScene().FindObjectOfType<T>(includeInactive)) return found;
  return scenes.persistentScene().FindObjectOfType<T>(includeInactive);
}

}  // namespace ll
