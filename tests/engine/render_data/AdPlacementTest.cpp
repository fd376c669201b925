#include "engine/render/AdPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ll::test {
namespace {

struct Window {
  int width;
  int height;
};

const Window kWindows[] = {{540, 960}, {960, 540}, {1920, 1080}, {1080, 2400}, {800, 800}, {540, 1600}, {160, 90}};

std::string Shape(const Window& w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() && inner.yMin() >= outer.yMin() && inner.xMax() <= outer.xMax() &&
         inner.yMax() <= outer.yMax();
}

// A banner is a phone's banner at the foot of the play area: across its width, inside it, and no
// taller a share of it than on the portrait phone.
TEST(AdPlacementTest, ABannerSpansThePlayAreaAtThePhonesShare) {
  const Rect portrait = adplacement::BannerRect(ads::AdSize::Banner, ads::AdPosition::Bottom, 540, 960);
  const float portraitShare = portrait.height / 960.0f;
  for (const Window& window : kWindows) {
    SCOPED_TRACE(Shape(window));
    const Rect area = PlayArea::ForWindow(window.width, window.height).rect;
    const Rect banner =
        adplacement::BannerRect(ads::AdSize::Banner, ads::AdPosition::Bottom, window.width, window.height);
    EXPECT_TRUE(Inside(banner, area));
    EXPECT_NEAR(banner.center().x, area.center().x, 1e-3f);
    EXPECT_NEAR(banner.yMin(), area.yMin(), 0.5f);
    EXPECT_GT(banner.width, area.width - 1.0f);  // whole pixels of it
    EXPECT_LE(banner.height / area.height, portraitShare * (1.0f + 1e-4f));
  }
}

TEST(AdPlacementTest, ABannerAtTheTopSitsAtTheTopOfThePlayArea) {
  const Rect area = PlayArea::ForWindow(1920, 1080).rect;
  const Rect banner = adplacement::BannerRect(ads::AdSize::Banner, ads::AdPosition::Top, 1920, 1080);
  EXPECT_NEAR(banner.yMax(), area.yMax(), 0.5f);
  EXPECT_NEAR(banner.center().x, area.center().x, 1e-3f);
  EXPECT_TRUE(Inside(banner, area));
}

TEST(AdPlacementTest, TheCloseButtonIsInThePlayAreasTopRightCorner) {
  for (const Window& window : kWindows) {
    SCOPED_TRACE(Shape(window));
    const Rect area = PlayArea::ForWindow(window.width, window.height).rect;
    const Rect button = adplacement::CloseButtonRect(window.width, window.height);
    EXPECT_TRUE(Inside(button, area));
    EXPECT_GT(button.center().x, area.center().x);
    EXPECT_GT(button.center().y, area.center().y);
    // As close to the corner as on a phone of the area's size.
    const float margin = std::min(area.width, area.height) * uilayout::AdLook::kCloseMarginShare;
    EXPECT_NEAR(area.xMax() - button.xMax(), margin, 1.0f);
    EXPECT_NEAR(area.yMax() - button.yMax(), margin, 1.0f);
  }
}

// In a phone's own window nothing moves: the ads are where they always were.
TEST(AdPlacementTest, APortraitWindowKeepsThePhonesPlacement) {
  const Rect banner = adplacement::BannerRect(ads::AdSize::Banner, ads::AdPosition::Bottom, 540, 960);
  const Rect phone = uilayout::BannerRect(ads::AdSize::Banner, ads::AdPosition::Bottom, 540, 960);
  EXPECT_EQ(banner.x, phone.x);
  EXPECT_EQ(banner.y, phone.y);
  EXPECT_EQ(banner.width, phone.width);
  EXPECT_EQ(banner.height, phone.height);
  const Rect close = adplacement::CloseButtonRect(1080, 1920);
  const Rect phoneClose = uilayout::CloseButtonRect(1080, 1920);
  EXPECT_EQ(close.x, phoneClose.x);
  EXPECT_EQ(close.y, phoneClose.y);
  EXPECT_EQ(close.width, phoneClose.width);
}

}  // namespace
}  // namespace ll::test
