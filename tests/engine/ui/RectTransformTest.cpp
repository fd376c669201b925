/*
 * Checks where UI elements end up on screen from their anchors, pivot, offset and size, and how
 * that follows the window, the parent, scale and rotation. Expected rects are worked out in
 * reference px of a 1080×1920 canvas and multiplied by the canvas scale for other windows. Several
 * tests change the canvas, a parent or a transform after an element was laid out and read it
 * again, so a stale result would show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UIFixture.h"

namespace ll::test {
namespace {

using RectTransformTest = UIFixture;

// The tolerance is a thousandth of a px, enough for float rounding but not for a wrong layout.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

void ExpectPoint(Vector2 got, Vector2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// The inputs of one element, then the screen rect and pivot position they must lead to.
struct Layout {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screenRect;  // on the 1080×1920 reference screen
  Vector2 position;
};

// In "upper-right corner" the anchor is at {1080, 1920}, the offset puts the pivot at {1020,
// 1860}, and as the pivot is the element's own upper-right corner its rect starts 100 px lower and
// further left, at {920, 1760}. Between spread anchors the size is added to the span: "left
// column" is 1920 - 200 = 1720 high, centred on 960, so it starts at 100.
const Layout kLayouts[] = {
    {"lower-left point", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 80}, {75, 160, 50, 80}, {100, 200}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-60, -60}, {100, 100}, {920, 1760, 100, 100}, {1020, 1860}},
    {"bottom centre", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {200, 50}, {440, 100, 200, 50}, {540, 100}},
    {"full stretch, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}, {540, 960}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 120}, {0, 1790, 1080, 120}, {540, 1910}},
    {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {30, 0}, {300, -200}, {30, 100, 300, 1720}, {30, 960}},
};

TEST_F(RectTransformTest, AnchorsPivotsAndSizesPlaceElementsOnEveryScreen) {
  struct ScreenCase {
    int width, height;
    float scale;
  };
  for (const ScreenCase screen :
       {ScreenCase{1080, 1920, 1.0f}, ScreenCase{540, 960, 0.5f}, ScreenCase{2160, 3840, 2.0f}}) {
    Screen::SetResolution(screen.width, screen.height);
    for (const Layout& l : kLayouts) {
      auto& rect = scene->CreateGameObject(l.name, &canvasObject.transform()).AddComponent<RectTransform>();
      rect.setAnchorMin(l.anchorMin);
      rect.setAnchorMax(l.anchorMax);
      rect.setPivot(l.pivot);
      rect.setAnchoredPosition(l.anchoredPosition);
      rect.setSizeDelta(l.sizeDelta);
      const Rect& r = l.screenRect;
      const std::string what = std::string(l.name) + " on " + std::to_string(screen.width);
      ExpectRect(rect.screenRect(),
                 {r.x * screen.scale, r.y * screen.scale, r.width * screen.scale, r.height * screen.scale}, what);
      ExpectPoint(rect.position(), l.position * screen.scale, what);
      // Only the screen rect takes the canvas scale; the element's own width is the same on all
      // three screens.
      EXPECT_NEAR(rect.rect().width, r.width, 1e-3) << what << ": own rect stays in reference px";
    }
  }
}

TEST_F(RectTransformTest, ElementsLaidOutBeforeAResizeFollowTheNewScreen) {
  RectTransform& pause = Element("Pause", {1, 1}, {-80, -80}, {100, 100});
  RectTransform& bar = Element("Bar", {0, 1}, {0, 0}, {0, 100}, nullptr, {0.5f, 1});
  // Spreading the anchors after creation makes the bar span the canvas: its width of 0 now means 0
  // more than the span, so 1080.
  bar.setAnchorMax({1, 1});
  ExpectPoint(pause.position(), {1000, 1840}, "before");
  struct Case {
    int width, height;
    float match;
    Vector2 pause;
    Rect bar;
  };
  // At 540×960 the scale is 0.5, so the button's 80 px offset becomes 40 and it sits at {500,
  // 920}. At 1440×2560 the scale is 4/3 and the offset 106.667.
  const Case cases[] = {
      {540, 960, 0.0f, {500, 920}, {0, 910, 540, 50}},
      {1440, 2560, 0.0f, {1333.333f, 2453.333f}, {0, 2426.667f, 1440, 133.333f}},
      // A wide window keeps the reference's shape in its middle, 607.5 px wide from x = 656.25;
      // the bar spans that play area and the pause button sits in its corner.
      {1920, 1080, 1.0f, {656.25f + 607.5f - 45, 1080 - 45}, {656.25f, 1080 - 56.25f, 607.5f, 56.25f}},
  };
  for (const Case& c : cases) {
    Screen::SetResolution(c.width, c.height);
    canvas.setMatchWidthOrHeight(c.match);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    ExpectPoint(pause.position(), c.pause, what);
    ExpectRect(bar.screenRect(), c.bar, what);
  }
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParent) {
  RectTransform& parent = Element("Window", {0, 0}, {300, 400}, {200, 100}, nullptr, {0, 0});
  auto& inset = scene->CreateGameObject("Inset", &parent.transform()).AddComponent<RectTransform>();
  // An inset of 10 on every side: the 200×100 parent at {300, 400} leaves 180×80 at {310, 410}.
  inset.Stretch(10.0f);
  // Anchor and pivot are both the upper-right corner, so the badge's corner stays on the parent's
  // at {500, 500} and its 20 px reach inwards.
  RectTransform& badge = Element("Badge", {1, 1}, {0, 0}, {20, 20}, &parent.transform(), {1, 1});
  ExpectRect(inset.screenRect(), {310, 410, 180, 80}, "inset");
  ExpectRect(badge.screenRect(), {480, 480, 20, 20}, "badge");

  parent.setAnchoredPosition({500, 400});
  parent.setSizeDelta({400, 100});
  ExpectRect(inset.screenRect(), {510, 410, 380, 80}, "inset after the parent grew");
  ExpectPoint(badge.position(), {900, 500}, "badge after the parent grew");

  RectTransform& other = Element("Other", {0, 0}, {0, 0}, {100, 100}, nullptr, {0, 0});
  // With false the badge keeps its layout values and not its place on screen, so it jumps to the
  // new parent's upper-right corner at {100, 100}.
  badge.transform().SetParent(&other.transform(), false);
  ExpectPoint(badge.position(), {100, 100}, "badge moved to another parent");
}

TEST_F(RectTransformTest, ScaleAndRotationTurnAboutThePivot) {
  RectTransform& corner = Element("Corner", {0, 0}, {500, 500}, {100, 100}, nullptr, {0, 0});
  corner.transform().setLocalScale({2, 2, 1});
  ExpectRect(corner.screenRect(), {500, 500, 200, 200}, "grown from its lower-left pivot");
  ExpectPoint(corner.position(), {500, 500}, "pivot stays");

  RectTransform& centred = Element("Centred", {0, 0}, {550, 550}, {100, 100});
  centred.transform().setLocalScale({0.5f, 0.5f, 1});
  // Half of 100 px about the centre at 550 leaves 525 to 575.
  ExpectRect(centred.screenRect(), {525, 525, 50, 50}, "shrunk about its centre");
  EXPECT_NEAR(centred.scaleToScreen(), 0.5f, 1e-6);

  RectTransform& bar = Element("Bar", {0.5f, 0.5f}, {0, 0}, {200, 50});
  bar.transform().setLocalRotation(AngleAxis(90.0f, {0, 0, 1}));
  // The bar is 200×50 about {540, 960}. Turned by 90 degrees it covers 50×200, from 540 - 25 = 515
  // and 960 - 100 = 860.
  ExpectRect(bar.screenRect(), {515, 860, 50, 200}, "a bar turned upright");
  // This point is 80 px above the centre, inside only when the bar is turned. The next is 80 px to
  // the right, inside only when it is not.
  EXPECT_TRUE(bar.ContainsScreenPoint({540, 1040}));
  EXPECT_FALSE(bar.ContainsScreenPoint({620, 960}));

  // A child inherits its parent's scale: offsets and sizes double on screen.
  RectTransform& child = Element("Child", {0, 0}, {10, 10}, {20, 20}, &corner.transform(), {0, 0});
  // The parent's corner is at {500, 500} with scale 2, so the offset of 10 becomes 20 and the size
  // of 20 becomes 40.
  ExpectRect(child.screenRect(), {520, 520, 40, 40}, "child of a doubled parent");
}

TEST_F(RectTransformTest, AnElementScaledToNothingCoversNothing) {
  RectTransform& pop = Element("Pop", {0.5f, 0.5f}, {0, 0}, {300, 300});
  EXPECT_TRUE(pop.ContainsScreenPoint({540, 960}));
  pop.transform().setLocalScale({0, 0, 1});
  // The point is still exactly on the pivot, yet must not count as a hit: a scale of zero cannot
  // be undone to map it back into the element.
  EXPECT_FALSE(pop.ContainsScreenPoint({540, 960}));
}

TEST_F(RectTransformTest, ElementsOfACanvasWithoutARectFillTheScreen) {
  Screen::SetResolution(540, 960);
  GameObject& bare = scene->CreateGameObject("Bare Canvas");
  // This canvas has no RectTransform of its own, so its child has no parent rect and must take the
  // canvas size: 1080 reference px at scale 0.5 are the 540 px of the window.
  bare.AddComponent<Canvas>();
  auto& full = scene->CreateGameObject("Full", &bare.transform()).AddComponent<RectTransform>();
  full.Stretch();
  ExpectRect(full.screenRect(), {0, 0, 540, 960}, "stretched over a scaled canvas");
  EXPECT_NEAR(full.rect().width, 1080.0f, 1e-3);
}

TEST_F(RectTransformTest, ValuesThatAreNotNumbersAreRefused) {
  RectTransform& label = Element("Label", {0, 0}, {100, 100}, {80, 40});
  // One bad component refuses the whole value, so the valid 10 is not taken over either. Infinity
  // in the next call is treated the same way.
  label.setSizeDelta({std::nanf(""), 10.0f});
  label.setAnchoredPosition({INFINITY, 0.0f});
  EXPECT_EQ(label.sizeDelta(), Vector2(80, 40));
  EXPECT_EQ(label.anchoredPosition(), Vector2(100, 100));
  EXPECT_TRUE(
      log.Contains("Element \"Label\" was given a size that is not a number; it is unchanged", LogLevel::Error));
  EXPECT_TRUE(
      log.Contains("Element \"Label\" was given a position that is not a number; it is unchanged", LogLevel::Error));
}

}  // namespace
}  // namespace ll::test
