/*
 * Holds at most one fence: FrameSent sets it once a frame is out, and WaitForLastFrame waits on it
 * and deletes it before the next.
 */
#include "app/host/FrameThrottle.h"

namespace ll {

FrameThrottle::~FrameThrottle() {
  if (inFlight_) glDeleteSync(inFlight_);
}

void FrameThrottle::WaitForLastFrame() {
  if (!inFlight_) return;
  // The flush bit makes sure the fence reaches the GPU; unflushed, it might never signal and the
  // wait would use up its whole limit.
  glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWait);
  glDeleteSync(inFlight_);
  inFlight_ = nullptr;
}

void FrameThrottle::FrameSent() {
  if (!enabled_) return;
  if (inFlight_) glDeleteSync(inFlight_);
  inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace ll
