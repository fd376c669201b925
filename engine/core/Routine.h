#pragma once
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace ll {

class Behaviour;

// A timed call (see Behaviour::StartTimer): a plain function of the behaviour that hosts it.
using TimerCall = void (*)(Behaviour& host);

// Coroutine frames come from size-classed free lists, so starting routines in steady state
// never touches the heap.
class RoutineFramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Release(void* frame, std::size_t size);
  static std::size_t heapAllocations();  // frames that had to come from the heap (for benchmarks)
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind : std::uint8_t { Seconds, Until, NextFrame };
  Kind kind = Kind::NextFrame;
  double resumeAt = 0.0;             // game time, for Seconds
  std::uint64_t suspendedFrame = 0;  // a wait never ends in the frame that began it
  bool (*test)(void*) = nullptr;     // for Until: called with `context`
  void* context = nullptr;
};

// A timed routine: a C++20 coroutine that waits in game seconds, until a condition holds, or
// for the next frame. Create one by calling a function returning `Routine`; nothing runs until a
// behaviour starts it with `StartCoroutine`. A routine created by a member function of an engine
// object also ends when that object is destroyed, so it never touches freed memory.
class Routine {
 public:
  struct promise_type {
    ObjectId owner;  // the object whose member function made this routine, if any
    RoutineWait wait;
    bool failed = false;

    promise_type() = default;
    template <class Self, class... Args>
    requires std::derived_from<std::remove_cvref_t<Self>, Object>
    explicit promise_type(Self& self, Args&&...) : owner(static_cast<const Object&>(self).id()) {}
    template <class First, class... Args>
    requires(!std::derived_from<std::remove_cvref_t<First>, Object>) explicit promise_type(First&, Args&&...) {}

    static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) { RoutineFramePool::Release(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace routine_detail {
double GameTimeNow();
std::uint64_t FrameNow();
}  // namespace routine_detail

// co_await WaitForSeconds{0.5f}: resumes in the first frame at least that much game time later.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Seconds;
    w.resumeAt = routine_detail::GameTimeNow() + seconds;
    w.suspendedFrame = routine_detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

// co_await WaitUntil{[&]{ return done; }}: tested once per frame, from the next frame on.
template <class Predicate>
struct WaitUntil {
  Predicate predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Until;
    w.suspendedFrame = routine_detail::FrameNow();
    w.context = &predicate;
    w.test = [](void* p) { return static_cast<bool>((*static_cast<Predicate*>(p))()); };
  }
  void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

// co_await NextFrame{}: resumes in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::NextFrame;
    w.suspendedFrame = routine_detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

// Runs the routines of one engine: resumes those whose wait is over, once per frame, in the
// order in which they first waited, and ends those whose host or owner is gone. Waits for the
// next frame or a condition are looked at every frame; waits for seconds sit in a queue by due
// time, so a frame touches only those that are due (their host and owner are checked then).
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  void Start(Behaviour& host, Routine&& routine);
  // Files a call as if a routine started now waited `seconds` and then made it.
  void StartTimer(Behaviour& host, float seconds, TimerCall call);
  void StopAllHostedBy(const Behaviour& host);
  void ResumeDue();
  void Clear();
  std::size_t activeCount() const { return polled_.size() + timed_.size(); }

 private:
  struct Entry {
    Routine::Handle handle;
    ObjectId host;        // the hosting behaviour
    ObjectId hostObject;  // its game object
    std::uint32_t hostEpoch;
    bool stopped = false;
    std::uint64_t order = 0;       // when it first waited: routines due in one frame resume by it
    double dueAt = 0.0;            // game time, for a wait for seconds
    TimerCall timer = nullptr;     // set for a timed call, which has no routine (`handle` is null)
    std::uint64_t timerFrame = 0;  // the frame a timed call was filed in: it never runs in it
  };
  static void Drop(Entry& entry);
  bool StillValid(const Entry& entry) const;
  // Resumes one routine; returns false when it has finished (and was destroyed).
  bool Resume(Entry& entry);
  // Files a waiting routine: a wait for seconds into the queue, any other wait into `polled`.
  void Keep(Entry entry, std::vector<Entry>& polled);
  void TakeDueTimed(double now);
  // Looks at `list[index]` in the running pass: resumes it when due, ends it when invalid.
  void Visit(std::vector<Entry>& list, std::size_t index, double now, std::uint64_t frame);

  std::vector<Entry> polled_;    // next-frame and condition waits, by `order`
  std::vector<Entry> timed_;     // waits for seconds, a heap with the earliest `dueAt` on top
  std::vector<Entry> due_;       // taken from the heap for the running pass, by `order`
  std::vector<Entry> kept_;      // polled waits the running pass keeps, by `order`
  std::vector<Entry> incoming_;  // started while a pass is running
  std::uint64_t nextOrder_ = 0;
  bool resuming_ = false;
};

}  // namespace ll
