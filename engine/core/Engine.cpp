#include "engine/core/Engine.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace ll {
namespace {
// Per thread: an engine drives its game on the thread that made it.
constinit thread_local Engine* tCurrent = nullptr;
std::atomic<std::size_t> gSystemSlots{0};
}  // namespace

namespace engine_detail {
std::size_t NewSystemSlot() { return gSystemSlots.fetch_add(1, std::memory_order_relaxed); }

bool ReportNoEngine(const char* facade) {
  Log::Error(std::string(facade) +
             " was used with no engine running on this thread; it answers from a stand-in that no engine sees");
  LL_ASSERT(false, "a service's facade was used with no engine running on this thread");
  return true;
}
}  // namespace engine_detail

Engine::Engine(EngineSettings settings) : previous_(tCurrent) {
  tCurrent = this;
  time_.fixedDeltaTime = settings.fixedDeltaTime;
  time_.maximumDeltaTime = settings.maximumDeltaTime;
  randomSeed_ = settings.randomSeed;
  Random::InitState(settings.randomSeed);
}

Engine::~Engine() {
  // Routines first: their frames may hold handles into the scenes.
  routines_.Clear();
  scenes_.ResetToEmptyScene();
  scenes_.persistentScene().UnloadAll();
  systemOrder_.clear();
  // One at a time, by index: a system's destructor that looks another up finds it or nothing,
  // and one that makes a new system on the way out cannot invalidate the walk.
  for (std::size_t slot = systems_.size(); slot-- > 0;) systems_[slot].reset();
  systems_.clear();
  tCurrent = previous_;
}

Engine& Engine::Current() {
  LL_ASSERT(tCurrent, "no engine is running on this thread");
  return *tCurrent;
}

Engine* Engine::CurrentOrNull() { return tCurrent; }

void Engine::AddSystem(std::size_t slot, std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  if (slot >= systems_.size()) systems_.resize(slot + 1);
  if (systems_[slot]) std::erase(systemOrder_, systems_[slot].get());
  systems_[slot] = std::move(system);
  systemOrder_.push_back(raw);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

float Engine::interpolationAlpha() const {
  return time_.fixedDeltaTime > 0.0f ? static_cast<float>(accumulator_ / time_.fixedDeltaTime) : 0.0f;
}

void Engine::Tick(float frameSeconds) {
  TimeState& t = time_;
  const float unscaled = std::clamp(frameSeconds, 0.0f, t.maximumDeltaTime);
  t.unscaledDeltaTime = unscaled;
  t.deltaTime = unscaled * t.timeScale;
  t.unscaledTime += unscaled;
  t.realDeltaTime = frameSeconds > 0.0f ? frameSeconds : 0.0f;
  t.realtimeSinceStartup += t.realDeltaTime;
  t.time += t.deltaTime;
  ++t.frameCount;

  // A system's work may add another system (a notification handler that shows a window, say):
  // walk a snapshot so the walk is never invalidated; the newcomer starts next frame.
  systemsThisFrame_.assign(systemOrder_.begin(), systemOrder_.end());
  for (EngineSystem* system : systemsThisFrame_) system->BeginFrame();

  // 1. Scene switch, posted work, pending starts.
  scenes_.ProcessPendingLoad();
  RunPosted();
  scenes_.ForEachScene([](Scene& s) { s.RunPendingStarts(); });

  // 2. Fixed steps.
  accumulator_ += t.deltaTime;
  const float frameDelta = t.deltaTime;
  const double frameTime = t.time;
  while (t.fixedDeltaTime > 0.0f && accumulator_ >= t.fixedDeltaTime) {
    accumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedTimeStep = true;
    t.deltaTime = t.fixedDeltaTime;
    t.time = t.fixedTime;
    scenes_.ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
    scenes_.ForEachScene([&](Scene& s) { s.RunSystemsFixedStep(t.fixedDeltaTime); });
    t.inFixedTimeStep = false;
  }
  t.deltaTime = frameDelta;
  t.time = frameTime;
  scenes_.ForEachScene([](Scene& s) { s.RunPendingStarts(); });

  // 3. Update, routines, delayed calls, late update.
  scenes_.ForEachScene([](Scene& s) { s.RunUpdate(); });
  routines_.ResumeDue();
  RunDelayedCalls();
  scenes_.ForEachScene([](Scene& s) { s.RunLateUpdate(); });

  // 4. Engine systems.
  systemsThisFrame_.assign(systemOrder_.begin(), systemOrder_.end());
  for (EngineSystem* system : systemsThisFrame_) system->Advance(t.deltaTime);

  // 5. Drawing, then the frame's destructions.
  if (render_) render_();
  scenes_.ForEachScene([](Scene& s) { s.FlushDestroyed(); });
}

void Engine::Simulate(float seconds, float frameSeconds) {
  // Rounds to the nearest whole frame, so 1 s at 1/60 s gives 60 even if the division falls
  // slightly short.
  const auto frames = static_cast<long>(seconds / frameSeconds + 0.5f);
  for (long i = 0; i < frames; ++i) Tick(frameSeconds);
}

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

void Engine::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // The lock covers only the swap, so running work may itself call Post; what it posts waits for
    // the next frame.
    work.swap(posted_);
  }
  for (auto& w : work) w();
}

void Engine::ScheduleInvoke(Behaviour& target, std::function<void()> call, float seconds) {
  // The due time is in game time, so a time scale of 0 holds the call back.
  delayed_.push_back({target.id(), time_.time + seconds, std::move(call)});
}

void Engine::CancelInvokes(const Behaviour& target) {
  // Entries without a call are delayed destroys, and they stay.
  std::erase_if(delayed_, [&](const DelayedCall& d) { return d.call && d.target == target.id(); });
}

void Engine::ScheduleDestroy(ObjectId object, float seconds) { delayed_.push_back({object, time_.time + seconds, {}}); }

void Engine::RunDelayedCalls() {
  // Calls scheduled while these run wait for the next frame.
  std::vector<DelayedCall> due;
  std::vector<DelayedCall> later;
  // Due calls keep the order in which they were scheduled, not the order of their due times.
  for (auto& d : delayed_) (d.at <= time_.time ? due : later).push_back(std::move(d));
  delayed_ = std::move(later);
  for (auto& d : due) {
    Object* target = ObjectRegistry::Resolve(d.target);
    // Checked just before each call, since an earlier one may have destroyed this target.
    if (!target || target->isDestroyRequested()) continue;
    if (d.call) {
      d.call();
    } else {
      Object::Destroy(*target);
    }
  }
}

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
double Time::realtimeSinceStartup() { return Engine::Current().time().realtimeSinceStartup; }
std::uint64_t Time::frameCount() { return Engine::Current().time().frameCount; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::setTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }
bool Time::inFixedTimeStep() { return Engine::Current().time().inFixedTimeStep; }

}  // namespace ll
