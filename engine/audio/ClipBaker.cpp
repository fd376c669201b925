/*
 * Bakes clips that are not ready, in the way mode_ selects: whole on the spot, in timed steps on
 * the calling thread, or on a worker thread. The worker starts when clips are first handed over,
 * steps the front of queue_ without holding the lock, and leaves its error texts in problems_ for
 * a later Serve to log. Leaving OnWorker or destroying the baker joins the thread first.
 */
#include "engine/audio/ClipBaker.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace ll {

ClipBaker::~ClipBaker() { StopWorker(); }

void ClipBaker::SetMode(Mode mode, float sliceSeconds) {
  // Joining before the mode changes keeps the worker and the calling thread from stepping the same
  // clip at once.
  if (mode != Mode::OnWorker) StopWorker();
  mode_ = mode;
  // Written as a negation so that NaN is rejected along with negative values; zero is accepted and
  // gives one step per call.
  if (!(sliceSeconds >= 0.0f)) {
    Log::Error("Sound baking was given a slice of " + std::to_string(sliceSeconds) + " s; using " +
               std::to_string(kDefaultSliceSeconds));
    sliceSeconds = kDefaultSliceSeconds;
  }
  sliceSeconds_ = sliceSeconds;
}

void ClipBaker::Serve(std::span<const std::shared_ptr<AudioClip>> pending, std::size_t playing) {
  if (mode_ == Mode::OnWorker) {
    // Comes before the empty check, since the last clip's problem may arrive when nothing is
    // pending any more.
    LogWorkerProblems();
    if (!pending.empty()) HandToWorker(pending);
    return;
  }
  if (pending.empty()) return;
  if (mode_ == Mode::InSlices) {
    BakeSlice(pending);
    return;
  }
  for (const std::shared_ptr<AudioClip>& clip : pending.first(std::min(playing, pending.size()))) clip->Bake();
}

void ClipBaker::BakeSlice(std::span<const std::shared_ptr<AudioClip>> pending) const {
  using Clock = std::chrono::steady_clock;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(sliceSeconds_));
  for (const std::shared_ptr<AudioClip>& clip : pending) {
    while (!clip->BakeStep()) {
      // The clock is read only after a step, so a slice can overrun by one: with 3 ms and steps of
      // 2 ms, two steps run and take 4 ms.
      if (Clock::now() >= deadline) return;
    }
    if (Clock::now() >= deadline) return;
  }
}

void ClipBaker::HandToWorker(std::span<const std::shared_ptr<AudioClip>> pending) {
  if (!worker_.joinable() && !StartWorker()) {
    Log::Error("No thread could start to bake the sounds; they are baked in slices of each frame");
    mode_ = Mode::InSlices;
    BakeSlice(pending);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    for (const std::shared_ptr<AudioClip>& clip : pending) {
      // The same clip is offered again until it is ready, and the one being baked stays in the
      // queue, so duplicates are skipped.
      if (std::find(queue_.begin(), queue_.end(), clip) == queue_.end()) queue_.push_back(clip);
    }
  }
  wake_.notify_one();
}

bool ClipBaker::StartWorker() {
  // An earlier StopWorker leaves this true, which would make the new thread return at once.
  stop_ = false;
  try {
    worker_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void ClipBaker::StopWorker() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock although atomic: otherwise it could change between the worker's check and
    // its sleep, the wake-up would be lost and join would hang.
    stop_ = true;
  }
  wake_.notify_one();
  worker_.join();
  queue_.clear();
}

void ClipBaker::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    const std::shared_ptr<AudioClip> clip = queue_.front();
    lock.unlock();
    std::string problem;
    while (!stop_ && !clip->BakeStep(&problem)) {}
    lock.lock();
    if (!problem.empty()) problems_.push_back(std::move(problem));
    // The front is still this clip, because other code only appends while the worker runs. A clip
    // interrupted by stop_ is not popped as finished.
    if (clip->ready()) queue_.pop_front();
  }
}

void ClipBaker::LogWorkerProblems() {
  std::vector<std::string> problems;
  {
    const std::lock_guard lock(mutex_);
    problems.swap(problems_);
  }
  for (const std::string& problem : problems) Log::Error(problem);
}

}  // namespace ll
