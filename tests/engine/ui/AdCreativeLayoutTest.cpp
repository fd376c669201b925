/*
 * Checks the labels and rectangles of an ad's overlay as plain functions of time, window size and
 * ad size. The label cases cover the countdown and the reward text, including times that are
 * negative or not finite. The rectangle cases cover the close button and the banner in pixels,
 * with y growing upwards, so the top edge of a window is at its height.
 */
#include "engine/ui/AdCreativeLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ll::test {
namespace {

TEST(AdCreativeLayoutTest, CountdownShowsWholeSecondsLeftThenTheCloseMark) {
  struct Case {
    float remaining;
    bool canClose;
    const char* label;
  };
  // Seconds round up, so 4.2 shows 5 while exactly 4.0 shows 4. While closing is not allowed the
  // label never falls below 1, even for zero, negative, NaN or infinite times. Once closing is
  // allowed the mark wins over any time left, as with 3.0.
  const Case cases[] = {
      {5.0f, false, "5"},
      {4.2f, false, "5"},
      {4.0f, false, "4"},
      {0.3f, false, "1"},
      {0.0f, false, "1"},
      {-2.0f, false, "1"},
      {std::numeric_limits<float>::quiet_NaN(), false, "1"},
      {std::numeric_limits<float>::infinity(), false, "1"},
      {0.0f, true, "X"},
      {3.0f, true, "X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adlayout::CountdownLabel(c.remaining, c.canClose), c.label) << c.remaining << " " << c.canClose;
  }
  EXPECT_EQ(adlayout::RewardLabel(3.5f, false), "Reward in 4 s");
  EXPECT_EQ(adlayout::RewardLabel(0.2f, false), "Reward in 1 s");
  EXPECT_EQ(adlayout::RewardLabel(0.0f, true), "");
}

TEST(AdCreativeLayoutTest, CloseButtonIsASquareInTheTopRightCornerThatScalesWithTheScreen) {
  struct Case {
    int width, height;
  };
  // The 1x1 window guards the smallest case: the button must keep a positive size and still fit
  // inside.
  for (const Case c : {Case{540, 960}, Case{1080, 1920}, Case{1920, 1080}, Case{1, 1}}) {
    const Rect button = adlayout::CloseButtonRect(c.width, c.height);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    EXPECT_FLOAT_EQ(button.width, button.height);
    EXPECT_GT(button.width, 0.0f);
    EXPECT_GE(button.xMin(), 0.0f);
    EXPECT_GE(button.yMin(), 0.0f);
    EXPECT_LE(button.xMax(), w);
    EXPECT_LE(button.yMax(), h);
    // In the corner: closer to the top-right than its own size, and clear of the middle.
    EXPECT_LT(std::hypot(w - button.xMax(), h - button.yMax()), button.width);
    EXPECT_FALSE(button.Contains({w * 0.5f, h * 0.5f}));
  }
  const Rect small = adlayout::CloseButtonRect(540, 960);
  const Rect large = adlayout::CloseButtonRect(1080, 1920);
  // Doubling both sides of the window doubles the button, so its size is a share of the window and
  // not a fixed number of pixels.
  EXPECT_FLOAT_EQ(large.width, small.width * 2.0f);
  EXPECT_FLOAT_EQ(adlayout::CloseButtonRect(1920, 1080).width, large.width);  // the shorter side decides
}

TEST(AdCreativeLayoutTest, BannerStretchesItsDpSizeToTheScreenWidthAtItsEdge) {
  using ads::AdPosition;
  using ads::AdSize;
  struct Case {
    AdSize size;
    AdPosition position;
    int width, height;
    Rect expected;
  };
  // The scale is the window width over 320 dp: at 1080 it is 3.375, so a 300x250 rectangle becomes
  // 1012.5 by 843.75, with 33.75 left on each side. An ad wider than 320 dp is scaled by its own
  // width instead, so 728 dp fills 1080 exactly and leaves no room to shift right. Sizes of zero
  // or less count as 1 dp, which gives a square of 540 / 320 = 1.6875 pixels centred on 270.
  const Case cases[] = {
      {AdSize::Banner, AdPosition::Bottom, 540, 960, {0.0f, 0.0f, 540.0f, 84.375f}},
      {AdSize::Banner, AdPosition::Top, 1080, 1920, {0.0f, 1920.0f - 168.75f, 1080.0f, 168.75f}},
      {AdSize::MediumRectangle, AdPosition::Center, 1080, 1920, {33.75f, (1920.0f - 843.75f) * 0.5f, 1012.5f, 843.75f}},
      // Wider than a phone: it fills the width and keeps its proportions.
      {AdSize::Leaderboard, AdPosition::BottomRight, 1080, 1920, {0.0f, 0.0f, 1080.0f, 1080.0f * 90.0f / 728.0f}},
      {AdSize{0, -5}, AdPosition::Bottom, 540, 960, {270.0f - 540.0f / 640.0f, 0.0f, 540.0f / 320.0f, 540.0f / 320.0f}},
  };
  for (const Case& c : cases) {
    const Rect r = adlayout::BannerRect(c.size, c.position, c.width, c.height);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.size.width << "x" << c.size.height;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.size.width << "x" << c.size.height;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.size.width << "x" << c.size.height;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.size.width << "x" << c.size.height;
  }
}

}  // namespace
}  // namespace ll::test
