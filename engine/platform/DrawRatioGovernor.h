#pragma once
#include <vector>

namespace ll {

// The settings of a DrawRatioGovernor (seconds are real time between shown frames).
struct DrawRatioGovernorSettings {
  double slowFrameSeconds = 0.020;        // s; frames slower than this on average lower the ratio
  double roomyFrameSeconds = 0.0175;      // s; frames at least this fast on average leave room to raise it
  double lowerAfterSeconds = 1.0;         // s of slow frames before a step down
  double firstRaiseAfterSeconds = 4.0;    // s of roomy frames before a step up
  double longestRaiseWaitSeconds = 60.0;  // s; a step up undone doubles the wait up to this
  double settleSeconds = 0.5;             // s after a change whose frames say nothing (the canvas is remade)
  double longestFrameSeconds = 0.25;      // s; a longer gap is a hidden page or a hitch, not the drawing
};

// Picks the pixel ratio the browser build draws at: the screen's own at first, then down the
// steps (3, 2, 1.5, 1 below it) while frames take longer than the frame budget, and up one step
// again once frames have had room for a while. A step up that turns out too slow makes the next
// try wait twice as long, so the picture does not flicker between two sharpnesses.
class DrawRatioGovernor {
 public:
  explicit DrawRatioGovernor(double screenRatio, DrawRatioGovernorSettings settings = {});

  // One shown frame, `seconds` after the one before. True when the ratio changed.
  bool FrameShown(double seconds);

  double ratio() const { return steps_[step_]; }
  const std::vector<double>& steps() const { return steps_; }

 private:
  void ChangeStep(int step);

  DrawRatioGovernorSettings settings_;
  std::vector<double> steps_;  // sharpest first
  int step_ = 0;
  double slowFor_ = 0.0;   // s of slow frames in a row
  double roomyFor_ = 0.0;  // s of roomy frames since the last slow one
  double average_ = 0.0;   // s, running average of the frames since the last change; 0: none yet
  double settling_ = 0.0;  // s left to ignore after a change
  double raiseWait_;       // s of room the next step up waits for
  bool justRaised_ = false;
  double sinceRaise_ = 0.0;  // s since the last step up
};

}  // namespace ll
