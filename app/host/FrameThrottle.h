#pragma once
#include <GLES3/gl3.h>

namespace ll {

// Lets the GPU work on one frame while the game runs the next, and no further: a driver left to
// queue frames (Mesa's software renderer on the offscreen driver, or any driver without vsync)
// holds every queued frame's draw lists in memory and shows the player an old picture. A throttle
// made disabled does nothing: a browser paces its frames itself, and WebGL waits for no fence.
class FrameThrottle {
 public:
  static constexpr GLuint64 kLongestWait = 1'000'000'000;  // ns; a lost GPU must not hang the game

  explicit FrameThrottle(bool enabled) : enabled_(enabled) {}
  ~FrameThrottle();
  FrameThrottle(const FrameThrottle&) = delete;
  FrameThrottle& operator=(const FrameThrottle&) = delete;

  // Before drawing a frame: the frame sent last must be done.
  void WaitForLastFrame();
  // After a frame has been handed to the window.
  void FrameSent();

 private:
  const bool enabled_;
  GLsync inFlight_ = nullptr;
};

}  // namespace ll
