#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace ll {

class AudioClip;

// Makes the samples of baked clips (AudioClip::CreateBaked) for a mixer whose device plays them;
// a mixer that only advances playback never asks, so a silent run makes no sound at all. How the
// baking fits around the frames is chosen where the app wires its sound device.
class ClipBaker {
 public:
  enum class Mode {
    WhenPlayed,  // a clip is baked whole before the first block that plays it: tests and tools
    InSlices,    // up to a slice of time every frame on the main thread: a build without threads
    OnWorker,    // on a background thread, so no frame waits (slices when no thread can start)
  };
  static constexpr float kDefaultSliceSeconds = 0.003f;  // s of a 60 Hz frame's 16.7

  ClipBaker() = default;
  // Stops the worker between two steps and waits for it; a clip left half made goes on from
  // there whenever it is asked for again.
  ~ClipBaker();
  ClipBaker(const ClipBaker&) = delete;
  ClipBaker& operator=(const ClipBaker&) = delete;

  // `sliceSeconds` is the main thread's share of each frame in InSlices; at least one step runs.
  void SetMode(Mode mode, float sliceSeconds = kDefaultSliceSeconds);
  Mode mode() const { return mode_; }

  // Called by the mixer once a frame with the clips its sources hold that are not ready yet,
  // the first `playing` of them played now: those are made first.
  void Serve(std::span<const std::shared_ptr<AudioClip>> pending, std::size_t playing);

 private:
  void BakeSlice(std::span<const std::shared_ptr<AudioClip>> pending) const;
  void HandToWorker(std::span<const std::shared_ptr<AudioClip>> pending);
  bool StartWorker();
  void StopWorker();
  void Work();
  void LogWorkerProblems();

  Mode mode_ = Mode::WhenPlayed;
  float sliceSeconds_ = kDefaultSliceSeconds;

  std::thread worker_;
  std::mutex mutex_;  // guards the two lists below
  std::condition_variable wake_;
  std::deque<std::shared_ptr<AudioClip>> queue_;  // front: being baked by the worker
  std::vector<std::string> problems_;             // the worker's, logged on the main thread
  std::atomic<bool> stop_{false};
};

}  // namespace ll
