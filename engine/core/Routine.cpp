/*
 * Runs coroutines and timed calls on game time, with coroutine frames recycled through per-thread
 * free lists. A started routine runs at once to its first wait; then `Keep` files it, waits for
 * seconds and timed calls into a heap, other waits into the polled list. `ResumeDue` takes the due
 * part of the heap, merges it with the polled list by `order` and hands each entry to `Visit`,
 * which runs, refiles or ends it. Entries started during a pass collect in `incoming_` and are
 * filed after it. Stopping only marks entries; a later visit destroys them.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ll {
namespace {

// Size classes of 64 bytes up to 2 KiB; bigger frames (rare) use the heap directly.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 32;

// The link lives inside the released frame itself, so a free list needs no memory of its own; the
// smallest class, 64 bytes, has room for it.
struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  std::array<FreeFrame*, kClassCount> heads{};
  std::size_t heapAllocations = 0;
  ~FramePool() {
    for (FreeFrame*& head : heads) {
      while (head) {
        FreeFrame* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};

// Scratch of the thread whose routines it serves: routines start, run and end on their engine's thread.
FramePool& pool() {
  thread_local FramePool p;
  return p;
}

// Rounds up to a class index: 1 to 64 bytes give 0, 65 gives 1, 2048 gives 31, and 2049 gives 32,
// the first index past the pool. A size of 0 wraps to a huge index and so also goes to the heap.
std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

// One level of `StartCoroutine` nesting: a routine may start another while it runs.
struct Running {
  Routine::Handle handle;
  ObjectId host;
  // Set by `StopAllHostedBy` and read by `Resume` once the routine suspends; a routine in its
  // first run is in no list yet, so this is the only place to mark it.
  bool stopped = false;
};
std::vector<Running>& runningStack() {
  thread_local std::vector<Running> stack;
  return stack;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  std::size_t cls = ClassOf(size);
  if (cls >= kClassCount) {
    ++pool().heapAllocations;
    return ::operator new(size);
  }
  FreeFrame*& head = pool().heads[cls];
  if (head) {
    FreeFrame* frame = head;
    head = frame->next;
    return frame;
  }
  ++pool().heapAllocations;
  // Allocates the whole class size, not just `size`, so that any later frame of the class fits: a
  // 100-byte frame gets 128 bytes.
  return ::operator new((cls + 1) * kClassBytes);
}

// `size` must be the one given to `Allocate`, since it alone decides between the free list and the
// heap.
void RoutineFramePool::Release(void* frame, std::size_t size) {
  std::size_t cls = ClassOf(size);
  if (cls >= kClassCount) {
    ::operator delete(frame);
    return;
  }
  auto* node = static_cast<FreeFrame*>(frame);
  node->next = pool().heads[cls];
  pool().heads[cls] = node;
}

std::size_t RoutineFramePool::heapAllocations() { return pool().heapAllocations; }

// Runs inside the coroutine's own handler, so the bare `throw` raises the current exception again
// to learn its type. Returning normally takes the routine to its final suspend point, where
// `Resume` finds it done and destroys it.
void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed routine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("A timed routine stopped on an unknown exception");
  }
}

namespace routine_detail {
double GameTimeNow() { return Time::time(); }
std::uint64_t FrameNow() { return Time::frameCount(); }
}  // namespace routine_detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Drop(Entry& entry) {
  if (entry.handle) entry.handle.destroy();
}

void RoutineScheduler::Clear() {
  for (std::vector<Entry>* list : {&polled_, &timed_, &due_, &kept_, &incoming_}) {
    for (Entry& e : *list) Drop(e);
    list->clear();
  }
}

namespace {
// Heap order: the earliest due time on top.
struct DueLater {
  template <class E>
  bool operator()(const E& a, const E& b) const {
    // The standard heap functions keep the largest element on top, so the comparison is reversed
    // to bring up the smallest `dueAt`.
    return a.dueAt > b.dueAt;
  }
};
}  // namespace

// A timed call brings its own `dueAt`; a routine's is copied from its promise, because the heap
// compares entries only. Callers must append to `polled` in rising `order`, which the merge in
// `ResumeDue` relies on.
void RoutineScheduler::Keep(Entry entry, std::vector<Entry>& polled) {
  if (!entry.timer) {
    const RoutineWait& wait = entry.handle.promise().wait;
    if (wait.kind != RoutineWait::Kind::Seconds) {
      polled.push_back(entry);
      return;
    }
    entry.dueAt = wait.resumeAt;
  }
  timed_.push_back(entry);
  std::push_heap(timed_.begin(), timed_.end(), DueLater{});
}

void RoutineScheduler::Start(Behaviour& host, Routine&& routine) {
  // Ownership passes to the scheduler here, so each path below must destroy the handle or file it.
  Routine::Handle handle = routine.release();
  if (!handle) return;
  if (!host.gameObject().activeInHierarchy() || host.isDestroyRequested()) {
    Log::Error("A timed routine could not start: '" + host.gameObject().name() + "' is inactive");
    handle.destroy();
    return;
  }
  Entry entry{handle, host.id(), host.gameObject().id(), host.gameObject().activationEpoch()};
  if (!Resume(entry)) return;
  // Numbered after the first run: a routine started from inside that run takes the lower number
  // and is also filed first, which keeps the list sorted.
  entry.order = nextOrder_++;
  if (resuming_) {
    incoming_.push_back(entry);
  } else {
    Keep(entry, polled_);
  }
}

void RoutineScheduler::StartTimer(Behaviour& host, float seconds, TimerCall call) {
  if (!host.gameObject().activeInHierarchy() || host.isDestroyRequested()) {
    Log::Error("A timed call could not start: '" + host.gameObject().name() + "' is inactive");
    return;
  }
  Entry entry{{}, host.id(), host.gameObject().id(), host.gameObject().activationEpoch()};
  entry.timer = call;
  // The same sum as a routine's wait for seconds, so both come due in the same frame.
  entry.dueAt = routine_detail::GameTimeNow() + seconds;
  entry.timerFrame = routine_detail::FrameNow();
  entry.order = nextOrder_++;
  if (resuming_) {
    incoming_.push_back(entry);
  } else {
    Keep(entry, polled_);
  }
}

// Only sets marks, because a pass may be walking these lists and a running routine can't be
// destroyed before it suspends.
void RoutineScheduler::StopAllHostedBy(const Behaviour& host) {
  for (std::vector<Entry>* list : {&polled_, &timed_, &due_, &kept_, &incoming_}) {
    for (Entry& e : *list) e.stopped |= e.host == host.id();
  }
  for (Running& r : runningStack()) r.stopped |= r.host == host.id();
}

bool RoutineScheduler::StillValid(const Entry& entry) const {
  if (entry.stopped) return false;
  auto* hostBehaviour = static_cast<Behaviour*>(ObjectRegistry::Resolve(entry.host));
  if (!hostBehaviour || hostBehaviour->isDestroyRequested()) return false;
  GameObject& object = hostBehaviour->gameObject();
  // The epoch was recorded at the start, so an object whose epoch has changed since then loses its
  // entries even if it is active again.
  if (object.activationEpoch() != entry.hostEpoch || !object.activeInHierarchy()) return false;
  if (entry.timer) return true;
  const ObjectId owner = entry.handle.promise().owner;
  if (owner) {
    Object* ownerObject = ObjectRegistry::Resolve(owner);
    if (!ownerObject || ownerObject->isDestroyRequested()) return false;
  }
  return true;
}

bool RoutineScheduler::Resume(Entry& entry) {
  runningStack().push_back({entry.handle, entry.host});
  entry.handle.resume();
  // Nested starts push and pop in pairs, so the top is this routine's record again, with any stop
  // made during the run.
  const bool stoppedWhileRunning = runningStack().back().stopped;
  runningStack().pop_back();
  if (entry.handle.done() || stoppedWhileRunning) {
    entry.handle.destroy();
    return false;
  }
  return true;
}

void RoutineScheduler::TakeDueTimed(double now) {
  LL_ASSERT(std::is_heap(timed_.begin(), timed_.end(), DueLater{}), "the timed routines lost their heap order");
  while (!timed_.empty() && timed_.front().dueAt <= now) {
    std::pop_heap(timed_.begin(), timed_.end(), DueLater{});
    due_.push_back(timed_.back());
    timed_.pop_back();
  }
  // The heap yields entries by due time, but they must run by first wait: with `now` at 10, order
  // 7 due at 9.5 and order 3 due at 10 are both taken, and order 3 runs first.
  std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void RoutineScheduler::Visit(std::vector<Entry>& list, std::size_t index, double now, std::uint64_t frame) {
  // Works on a copy, while stop marks made by callbacks land on `list[index]`; that is why the
  // list element is read again below.
  Entry entry = list[index];
  if (entry.timer) {
    // Only due timed calls are taken from the queue; one filed this frame waits for the next.
    if (entry.timerFrame >= frame) {
      Keep(entry, kept_);
    } else if (StillValid(entry)) {
      entry.timer(*static_cast<Behaviour*>(ObjectRegistry::Resolve(entry.host)));
    }
    return;
  }
  bool alive = StillValid(entry);
  if (alive) {
    const RoutineWait& w = entry.handle.promise().wait;
    bool due = false;
    if (w.suspendedFrame < frame) {
      switch (w.kind) {
        case RoutineWait::Kind::NextFrame: due = true; break;
        case RoutineWait::Kind::Seconds: due = now >= w.resumeAt; break;
        case RoutineWait::Kind::Until: due = w.test(w.context); break;
      }
    }
    // A condition may have destroyed or stopped things; look again before running.
    if (due && !StillValid(list[index])) {
      entry.handle.destroy();
      alive = false;
    } else if (due) {
      alive = Resume(entry);
    }
  } else {
    entry.handle.destroy();
  }
  if (!alive) return;
  // Catches a condition that returned false but stopped its own host while it was being tested.
  entry.stopped = list[index].stopped;
  if (entry.stopped) {
    entry.handle.destroy();
    return;
  }
  Keep(entry, kept_);
}

void RoutineScheduler::ResumeDue() {
  LL_ASSERT(!resuming_, "timed routines were resumed from inside their own pass");
  // The merge below keeps first-wait order only if the polled list is in that order already.
  LL_ASSERT(
      std::is_sorted(polled_.begin(), polled_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; }),
      "the polled routines are out of their first-wait order");
  resuming_ = true;
  // Time and frame are read once, so every entry of the pass is judged by the same moment.
  const double now = Time::time();
  const std::uint64_t frame = Time::frameCount();
  TakeDueTimed(now);
  // Both lists are in `order`; merging them keeps the order in which the routines first waited.
  // Resumed routines only start others (into `incoming_`) or file themselves (into `kept_` or the
  // heap), so neither list moves while it is walked.
  std::size_t polled = 0, due = 0;
  while (polled < polled_.size() || due < due_.size()) {
    // Picks the lower `order` of the two fronts: polled 2 and 5 with due 3 run as 2, 3, 5.
    const bool takeDue = due < due_.size() && (polled == polled_.size() || due_[due].order < polled_[polled].order);
    if (takeDue) {
      Visit(due_, due++, now, frame);
    } else {
      Visit(polled_, polled++, now, frame);
    }
  }
  // `Visit` has already refiled or ended every old entry, so the leftovers are cleared without
  // destroying their handles.
  polled_.swap(kept_);
  kept_.clear();
  due_.clear();
  resuming_ = false;
  // These were numbered during the pass, above everything kept from it, so appending them leaves
  // `polled_` sorted.
  for (Entry& e : incoming_) {
    if (e.stopped) {
      Drop(e);
    } else {
      Keep(e, polled_);
    }
  }
  incoming_.clear();
}

}  // namespace ll
