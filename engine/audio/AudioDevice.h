#pragma once
#include <cstddef>
#include <span>

namespace ll {

// Where the mixer's output goes: the desktop's sound card, or nothing at all in headless runs.
// Called from the main thread only; a backend that feeds a callback thread does its own hand-over.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // frames/s of the blocks the device accepts.
  virtual int sampleRate() const = 0;
  // Takes one block of interleaved stereo samples (left, right, left, …), each in -1..1.
  virtual void Submit(std::span<const float> stereoInterleaved) = 0;
  // Frames submitted and not yet played; the mixer stops deepening a backlog beyond its latency cap.
  virtual std::size_t queuedFrames() const = 0;
  // False for a device that throws the sound away: the mixer then only advances playback, which
  // keeps headless races cheap and every `isPlaying` the same.
  virtual bool wantsSamples() const { return true; }
};

}  // namespace ll
