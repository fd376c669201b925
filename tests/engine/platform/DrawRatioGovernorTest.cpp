#include "engine/platform/DrawRatioGovernor.h"

#include <gtest/gtest.h>

#include <vector>

namespace ll {
namespace {

// Shows frames of `seconds` each for `total` seconds; returns the ratios it changed to.
std::vector<double> ShowFrames(DrawRatioGovernor& governor, double seconds, double total) {
  std::vector<double> changes;
  for (double shown = 0.0; shown < total; shown += seconds) {
    if (governor.FrameShown(seconds)) changes.push_back(governor.ratio());
  }
  return changes;
}

TEST(DrawRatioGovernorTest, StepsStartAtTheScreensRatioCappedAtThree) {
  struct Case {
    double screen;
    std::vector<double> steps;
  };
  const Case cases[] = {
      {3.0, {3.0, 2.0, 1.5, 1.0}},
      {4.0, {3.0, 2.0, 1.5, 1.0}},
      {2.625, {2.625, 2.0, 1.5, 1.0}},
      {2.0, {2.0, 1.5, 1.0}},
      {1.0, {1.0}},
      {0.75, {0.75}},
  };
  for (const Case& c : cases) {
    DrawRatioGovernor governor(c.screen);
    EXPECT_EQ(governor.steps(), c.steps) << "screen ratio " << c.screen;
    EXPECT_EQ(governor.ratio(), c.steps.front());
  }
}

TEST(DrawRatioGovernorTest, SlowFramesLowerTheRatioStepByStepDownToOne) {
  DrawRatioGovernor governor(3.0);
  EXPECT_EQ(ShowFrames(governor, 0.120, 20.0), (std::vector<double>{2.0, 1.5, 1.0}));
  EXPECT_EQ(governor.ratio(), 1.0);
}

TEST(DrawRatioGovernorTest, FramesOnTimeKeepTheRatio) {
  DrawRatioGovernor governor(3.0);
  EXPECT_TRUE(ShowFrames(governor, 1.0 / 60.0, 30.0).empty());
  // A hitch now and then, or a gap of a hidden page, is not slow drawing.
  for (int i = 0; i < 600; ++i) {
    EXPECT_FALSE(governor.FrameShown(i % 20 == 0 ? 0.050 : 1.0 / 60.0));
  }
  EXPECT_FALSE(governor.FrameShown(5.0));
  EXPECT_EQ(governor.ratio(), 3.0);
}

TEST(DrawRatioGovernorTest, RoomRaisesTheRatioAgainAndATooSlowRaiseWaitsLonger) {
  DrawRatioGovernor governor(3.0);
  ShowFrames(governor, 0.030, 1.2);  // down one step
  ASSERT_EQ(governor.ratio(), 2.0);
  // Fast frames for a few seconds try the sharper picture again.
  EXPECT_EQ(ShowFrames(governor, 1.0 / 60.0, 5.0), (std::vector<double>{3.0}));
  // It is too slow: down again, and the next try waits twice as long.
  EXPECT_EQ(ShowFrames(governor, 0.030, 2.0), (std::vector<double>{2.0}));
  EXPECT_TRUE(ShowFrames(governor, 1.0 / 60.0, 6.0).empty());
  EXPECT_EQ(ShowFrames(governor, 1.0 / 60.0, 3.0), (std::vector<double>{3.0}));
}

// Frames that mostly keep a 60 Hz screen's pace but drop one now and then: a steady mix that is
// neither slow nor roomy holds the ratio, and rare drops do not keep a step up from coming.
TEST(DrawRatioGovernorTest, DroppedFramesNowAndThenNeitherLowerNorBlockAStepUp) {
  DrawRatioGovernor governor(2.0);
  ShowFrames(governor, 0.030, 1.1);
  ASSERT_EQ(governor.ratio(), 1.5);
  // One frame in ten dropped: about 18 ms a frame on average, between the two bounds.
  for (int i = 0; i < 600; ++i) EXPECT_FALSE(governor.FrameShown(i % 10 == 9 ? 2.0 / 60.0 : 1.0 / 60.0));
  // One dropped every two seconds: room all the same.
  bool raised = false;
  for (int i = 0; i < 600 && !raised; ++i) raised = governor.FrameShown(i % 120 == 119 ? 2.0 / 60.0 : 1.0 / 60.0);
  EXPECT_TRUE(raised);
  EXPECT_EQ(governor.ratio(), 2.0);
}

TEST(DrawRatioGovernorTest, FramesRightAfterAChangeAreNotJudged) {
  DrawRatioGovernor governor(3.0);
  ShowFrames(governor, 0.030, 1.1);
  ASSERT_EQ(governor.ratio(), 2.0);
  // The canvas is remade at the new size: the slow frames right after it say nothing, so a
  // second of slow frames counts only from there.
  EXPECT_FALSE(governor.FrameShown(0.2));
  EXPECT_FALSE(governor.FrameShown(0.2));
  EXPECT_TRUE(ShowFrames(governor, 0.030, 0.75).empty());
  EXPECT_EQ(ShowFrames(governor, 0.030, 0.4), (std::vector<double>{1.5}));
}

}  // namespace
}  // namespace ll
