#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/PlayArea.h"
#include "tests/engine/ui/UIFixture.h"

namespace ll::test {
namespace {

using CanvasTest = UIFixture;

// The reference is scaled to the play area, which is the whole window for a phone's shapes and
// the portrait middle of a wider window.
TEST_F(CanvasTest, ScaleFollowsThePlayAreaByTheMatchFactor) {
  struct Case {
    int width;
    int height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 0.0f, 1.0f},
      {540, 960, 0.0f, 0.5f},
      {2160, 3840, 1.0f, 2.0f},
      {864, 1920, 0.0f, 0.8f},        // narrower phone, width matched
      {864, 1920, 1.0f, 1.0f},        // same phone, height matched
      {1080, 2400, 0.5f, 1.118034f},  // taller phone: half way in log space, sqrt(1 × 1.25)
      {2160, 960, 0.5f, 0.5f},        // wide window: a 540 × 960 area, so every match agrees
      {1920, 1080, 0.0f, 1080.0f / 1920.0f},
      {1920, 1080, 1.0f, 1080.0f / 1920.0f},
  };
  for (const Case& c : cases) {
    Screen::SetResolution(c.width, c.height);
    canvas.setMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5) << c.width << "x" << c.height << " match " << c.match;
    const Rect area = PlayArea::Current().rect;
    EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), area.width, 1e-2);
    EXPECT_NEAR(canvas.size().y * canvas.scaleFactor(), area.height, 1e-2);
  }
}

TEST_F(CanvasTest, ConstantPixelSizeIgnoresTheReference) {
  Screen::SetResolution(540, 960);
  canvas.setScaleMode(CanvasScaleMode::ConstantPixelSize);
  EXPECT_EQ(canvas.scaleFactor(), 1.0f);
  EXPECT_EQ(canvas.size(), Vector2(540.0f, 960.0f));
}

TEST_F(CanvasTest, BadSettingsAreRefusedWithOneLineEach) {
  canvas.setReferenceResolution({0.0f, 1920.0f});
  canvas.setReferenceResolution({1080.0f, std::nanf("")});
  canvas.setMatchWidthOrHeight(std::nanf(""));
  EXPECT_EQ(canvas.referenceResolution(), Canvas::kDefaultReferenceResolution);
  EXPECT_EQ(canvas.matchWidthOrHeight(), 0.0f);
  EXPECT_EQ(log.Count("Canvas \"Canvas\" was given a reference resolution that is not a size; it keeps 1080x1920"), 2);
  EXPECT_TRUE(log.Contains("Canvas \"Canvas\" was given a width/height match that is not a number; it is unchanged",
                           LogLevel::Error));
  canvas.setMatchWidthOrHeight(3.0f);
  EXPECT_EQ(canvas.matchWidthOrHeight(), 1.0f);
}

TEST_F(CanvasTest, ScreenRefusesASizeWithoutPixels) {
  Screen::SetResolution(800, 1280);
  Screen::SetResolution(0, 1280);
  Screen::SetResolution(800, -5);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_TRUE(log.Contains("Screen size 0x1280 is not a size; it stays 800x1280", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Screen size 800x-5 is not a size; it stays 800x1280", LogLevel::Error));
}

}  // namespace
}  // namespace ll::test
