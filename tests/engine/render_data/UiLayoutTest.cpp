#include "engine/render/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ll::test {
namespace {

using uilayout::FontMetrics;

// Every character 10 px wide: widths are easy to reason about.
FontMetrics MonospaceFont() {
  FontMetrics font;
  font.lineHeight = 20.0f;
  font.capHeight = 14.0f;
  font.measure = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
  return font;
}

TEST(UiLayoutTest, WrapsBeforeTheWordThatWouldCrossTheEdge) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"TAP TO START", 200.0f, {"TAP TO START"}},
      {"TAP TO START", 120.0f, {"TAP TO START"}},  // exactly as wide as the box
      {"TAP TO START", 119.0f, {"TAP TO", "START"}},
      {"TAP TO START", 40.0f, {"TAP", "TO", "START"}},  // a word wider than the box keeps its own line
      {"Level\n3", 500.0f, {"Level", "3"}},
      {"Pop your\nway through", 70.0f, {"Pop", "your", "way", "through"}},
      {"", 100.0f, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uilayout::WrapText(c.text, c.width, MonospaceFont()), c.lines) << c.text << " in " << c.width;
  }
}

TEST(UiLayoutTest, PlacesALineByEachOfTheNineAlignments) {
  const Rect box{100.0f, 200.0f, 300.0f, 100.0f};
  // "abcd" is 40 px wide; capitals 14 px tall in lines of 20 px.
  const float left = 100.0f, centre = 230.0f, right = 360.0f;
  const float upper = 300.0f - 17.0f, middle = 260.0f - 17.0f, lower = 220.0f - 17.0f;
  struct Case {
    TextAlignment alignment;
    float x, baseline;
  };
  const Case cases[] = {
      {TextAlignment::UpperLeft, left, upper},       {TextAlignment::UpperCenter, centre, upper},
      {TextAlignment::UpperRight, right, upper},     {TextAlignment::MiddleLeft, left, middle},
      {TextAlignment::MiddleCenter, centre, middle}, {TextAlignment::MiddleRight, right, middle},
      {TextAlignment::LowerLeft, left, lower},       {TextAlignment::LowerCenter, centre, lower},
      {TextAlignment::LowerRight, right, lower},
  };
  for (const Case& c : cases) {
    const std::vector<uilayout::TextLine> lines = uilayout::LayoutText("abcd", box, c.alignment, MonospaceFont());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].x, c.x) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(lines[0].baseline, c.baseline) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(lines[0].width, 40.0f);
  }
}

TEST(UiLayoutTest, CentresAWrappedBlockAndEachOfItsLines) {
  const Rect box{0.0f, 0.0f, 100.0f, 100.0f};
  const std::vector<uilayout::TextLine> lines =
      uilayout::LayoutText("ab abcdefgh", box, TextAlignment::MiddleCenter, MonospaceFont());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "ab");
  EXPECT_FLOAT_EQ(lines[0].x, 40.0f);
  EXPECT_FLOAT_EQ(lines[1].x, 10.0f);
  // The 40 px block is centred in the box: its first line starts 30 px below the top.
  EXPECT_FLOAT_EQ(lines[0].baseline - lines[1].baseline, 20.0f);
  EXPECT_FLOAT_EQ(lines[0].baseline, 70.0f - 17.0f);
}

TEST(UiLayoutTest, CountdownShowsWholeSecondsLeftThenTheCloseMark) {
  struct Case {
    float remaining;
    bool canClose;
    const char* label;
  };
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
    EXPECT_EQ(uilayout::CountdownLabel(c.remaining, c.canClose), c.label) << c.remaining << " " << c.canClose;
  }
  EXPECT_EQ(uilayout::RewardLabel(3.5f, false), "Reward in 4 s");
  EXPECT_EQ(uilayout::RewardLabel(0.2f, false), "Reward in 1 s");
  EXPECT_EQ(uilayout::RewardLabel(0.0f, true), "");
}

TEST(UiLayoutTest, CloseButtonIsASquareInTheTopRightCornerThatScalesWithTheScreen) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{540, 960}, Case{1080, 1920}, Case{1920, 1080}, Case{1, 1}}) {
    const Rect button = uilayout::CloseButtonRect(c.width, c.height);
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
  const Rect small = uilayout::CloseButtonRect(540, 960);
  const Rect large = uilayout::CloseButtonRect(1080, 1920);
  EXPECT_FLOAT_EQ(large.width, small.width * 2.0f);
  EXPECT_FLOAT_EQ(uilayout::CloseButtonRect(1920, 1080).width, large.width);  // the shorter side decides
}

TEST(UiLayoutTest, BannerStretchesItsDpSizeToTheScreenWidthAtItsEdge) {
  using ads::AdPosition;
  using ads::AdSize;
  struct Case {
    AdSize size;
    AdPosition position;
    int width, height;
    Rect expected;
  };
  const Case cases[] = {
      {AdSize::Banner, AdPosition::Bottom, 540, 960, {0.0f, 0.0f, 540.0f, 84.375f}},
      {AdSize::Banner, AdPosition::Top, 1080, 1920, {0.0f, 1920.0f - 168.75f, 1080.0f, 168.75f}},
      {AdSize::MediumRectangle, AdPosition::Center, 1080, 1920, {33.75f, (1920.0f - 843.75f) * 0.5f, 1012.5f, 843.75f}},
      // Wider than a phone: it fills the width and keeps its proportions.
      {AdSize::Leaderboard, AdPosition::BottomRight, 1080, 1920, {0.0f, 0.0f, 1080.0f, 1080.0f * 90.0f / 728.0f}},
      {AdSize{0, -5}, AdPosition::Bottom, 540, 960, {270.0f - 540.0f / 640.0f, 0.0f, 540.0f / 320.0f, 540.0f / 320.0f}},
  };
  for (const Case& c : cases) {
    const Rect r = uilayout::BannerRect(c.size, c.position, c.width, c.height);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.size.width << "x" << c.size.height;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.size.width << "x" << c.size.height;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.size.width << "x" << c.size.height;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.size.width << "x" << c.size.height;
  }
}

}  // namespace
}  // namespace ll::test
