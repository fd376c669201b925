#include "engine/platform/DrawRatioGovernor.h"

#include <algorithm>

namespace ll {

namespace {
constexpr double kSteps[] = {3.0, 2.0, 1.5, 1.0};
constexpr double kSharpest = 3.0;       // a finer picture than this no phone's eye tells apart
constexpr double kAverageWeight = 0.1;  // of each new frame in the running average
}  // namespace

DrawRatioGovernor::DrawRatioGovernor(double screenRatio, DrawRatioGovernorSettings settings)
    : settings_(settings), raiseWait_(settings.firstRaiseAfterSeconds) {
  const double top = std::clamp(screenRatio, 0.5, kSharpest);
  steps_.push_back(top);
  for (double step : kSteps) {
    if (step < top) steps_.push_back(step);
  }
}

void DrawRatioGovernor::ChangeStep(int step) {
  step_ = step;
  slowFor_ = roomyFor_ = average_ = 0.0;
  settling_ = settings_.settleSeconds;
}

bool DrawRatioGovernor::FrameShown(double seconds) {
  if (!(seconds > 0.0) || seconds > settings_.longestFrameSeconds) return false;
  if (settling_ > 0.0) {
    settling_ -= seconds;
    return false;
  }
  sinceRaise_ += seconds;
  // Judged on the average of the last few dozen frames: a phone's frames come unevenly, and
  // one late frame in a run of punctual ones is a hitch, not the drawing being too slow.
  average_ = average_ > 0.0 ? average_ + (seconds - average_) * kAverageWeight : seconds;
  if (average_ > settings_.slowFrameSeconds) {
    slowFor_ += seconds;
    roomyFor_ = 0.0;
  } else {
    // Between the two bounds the room found so far is kept: a dropped frame now and then
    // neither stops nor brings a step up.
    slowFor_ = 0.0;
    if (average_ <= settings_.roomyFrameSeconds) roomyFor_ += seconds;
  }
  const int last = static_cast<int>(steps_.size()) - 1;
  if (slowFor_ >= settings_.lowerAfterSeconds && step_ < last) {
    // Undone soon after a step up: the sharper picture did not fit, try it less often.
    if (justRaised_ && sinceRaise_ < 3.0 * settings_.lowerAfterSeconds)
      raiseWait_ = std::min(raiseWait_ * 2.0, settings_.longestRaiseWaitSeconds);
    justRaised_ = false;
    ChangeStep(step_ + 1);
    return true;
  }
  if (roomyFor_ >= raiseWait_ && step_ > 0) {
    justRaised_ = true;
    sinceRaise_ = 0.0;
    ChangeStep(step_ - 1);
    return true;
  }
  return false;
}

}  // namespace ll
