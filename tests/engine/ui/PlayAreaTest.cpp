#include "engine/ui/PlayArea.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/FloatingJoystick.h"
#include "tests/engine/ui/UIFixture.h"

namespace ll::test {
namespace {

std::string Shape(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, tolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, tolerance) << what;
}

struct WindowCase {
  int width;
  int height;
  Rect area;    // window px
  float scale;  // window px per reference px of a 1080×1920 canvas
};

// Worked out by hand: a window wider than 9:16 keeps a 9:16 area as tall as itself; a narrower
// one is all play area.
const WindowCase kWindows[] = {
    {540, 960, {0.0f, 0.0f, 540.0f, 960.0f}, 0.5f},           // the default portrait window
    {960, 540, {328.125f, 0.0f, 303.75f, 540.0f}, 0.28125f},  // landscape: 540 × 9/16 wide
    {1920, 1080, {656.25f, 0.0f, 607.5f, 1080.0f}, 0.5625f},  // a desktop in fullscreen
    {1080, 2400, {0.0f, 0.0f, 1080.0f, 2400.0f}, 1.0f},       // a tall phone fills its screen
    {540, 1200, {0.0f, 0.0f, 540.0f, 1200.0f}, 0.5f},
    {800, 800, {175.0f, 0.0f, 450.0f, 800.0f}, 450.0f / 1080.0f},  // square
    {540, 1600, {0.0f, 0.0f, 540.0f, 1600.0f}, 0.5f},              // taller than any phone
    {160, 90, {54.6875f, 0.0f, 50.625f, 90.0f}, 0.046875f},        // a thumbnail
    {1, 1, {0.21875f, 0.0f, 0.5625f, 1.0f}, 1.0f / 1920.0f},
};

TEST(PlayAreaTest, EachWindowShapeGetsItsPortraitAreaAndCanvasScale) {
  for (const WindowCase& c : kWindows) {
    const PlayArea area = PlayArea::ForWindow(c.width, c.height);
    ExpectRect(area.rect, c.area, 1e-3f, Shape(c.width, c.height));
    EXPECT_NEAR(area.canvasScale, c.scale, c.scale * 1e-5f) << Shape(c.width, c.height);
  }
}

// Whatever the shape: the area is centred in the window and as tall as it, no wider than the
// phone's shape, and the whole reference canvas fits in it, so nothing laid out for the phone is
// cut off.
TEST(PlayAreaTest, TheReferenceCanvasFitsWholeAndCentredInAnyWindow) {
  const int sides[] = {1, 2, 3, 90, 160, 540, 799, 960, 1080, 1920, 2400, 7680};
  for (int width : sides) {
    for (int height : sides) {
      const std::string shape = Shape(width, height);
      const PlayArea area = PlayArea::ForWindow(width, height);
      const Rect& r = area.rect;
      const float w = static_cast<float>(width), h = static_cast<float>(height);
      EXPECT_NEAR(r.x, w - r.xMax(), w * 1e-5f) << shape;
      EXPECT_NEAR(r.y, h - r.yMax(), h * 1e-5f) << shape;
      EXPECT_GE(r.x, 0.0f) << shape;
      EXPECT_EQ(r.y, 0.0f) << shape;
      EXPECT_EQ(r.height, h) << shape;
      EXPECT_TRUE(r.width == w || r.width == h * PlayAreaStyle::kWidestAspect) << shape;
      EXPECT_LE(r.width, h * PlayAreaStyle::kWidestAspect) << shape;
      const Vector2 reference = Canvas::kDefaultReferenceResolution;
      EXPECT_GE(r.width / area.canvasScale, reference.x * (1.0f - 1e-5f)) << shape;
      EXPECT_GE(r.height / area.canvasScale, reference.y * (1.0f - 1e-5f)) << shape;
    }
  }
}

TEST(PlayAreaTest, AWindowWithoutPixelsCountsAsOnePixel) {
  ExpectRect(PlayArea::ForWindow(0, -4).rect, PlayArea::ForWindow(1, 1).rect, 0.0f, "0x-4");
}

// A landscape window, 960 × 540: the canvas is the portrait phone in its middle.
class LandscapeWindowTest : public UIFixture {
 protected:
  static constexpr float kScale = 540.0f / 1920.0f;
  static constexpr float kAreaLeft = (960.0f - 540.0f * 9.0f / 16.0f) * 0.5f;

  LandscapeWindowTest() { Screen::SetResolution(960, 540); }

  // Window px of a point given in reference px of the canvas.
  static Vector2 OnWindow(Vector2 reference) { return {kAreaLeft + reference.x * kScale, reference.y * kScale}; }
};

TEST_F(LandscapeWindowTest, TheCanvasCoversThePlayAreaAtTheScaleOfItsHeight) {
  EXPECT_NEAR(canvas.scaleFactor(), kScale, 1e-6f);
  EXPECT_NEAR(canvas.size().x, 1080.0f, 1e-2f);
  EXPECT_NEAR(canvas.size().y, 1920.0f, 1e-2f);
  ExpectRect(canvas.screenArea(), PlayArea::Current().rect, 0.0f, "canvas");
  RectTransform& full = Element("Full", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  full.Stretch();
  ExpectRect(full.screenRect(), {kAreaLeft, 0.0f, 303.75f, 540.0f}, 1e-3f, "a stretched element");
}

TEST_F(LandscapeWindowTest, APressAtAButtonsScreenCentrePressesIt) {
  int clicks = 0;
  Button& start = ButtonAt("Start", {540.0f, 460.0f}, {660.0f, 160.0f}, clicks);
  const Vector2 centre = start.GetComponent<RectTransform>()->position();
  EXPECT_NEAR(centre.x, OnWindow({540.0f, 460.0f}).x, 1e-3f);
  EXPECT_NEAR(centre.y, OnWindow({540.0f, 460.0f}).y, 1e-3f);

  Down(0, centre);
  Up(0, centre);
  EXPECT_EQ(clicks, 1);
  // Its edge as laid out is its edge for the finger, too.
  const Rect face = start.GetComponent<RectTransform>()->screenRect();
  Down(1, {face.xMax() - 0.5f, face.yMax() - 0.5f});
  Up(1, {face.xMax() - 0.5f, face.yMax() - 0.5f});
  Down(2, {face.xMax() + 1.0f, centre.y});
  Up(2, {face.xMax() + 1.0f, centre.y});
  EXPECT_EQ(clicks, 2);
}

// What waits beyond the phone's edge (a window about to slide in) lies beside the play area in
// a wide window, inside the window itself: a finger there must not reach it, as on the phone.
TEST_F(LandscapeWindowTest, APressBesideThePlayAreaReachesNothingThatWaitsThere) {
  int clicks = 0;
  Button& waiting = ButtonAt("Waiting", {1080.0f + 300.0f, 960.0f}, {400.0f, 200.0f}, clicks);
  const Vector2 centre = waiting.GetComponent<RectTransform>()->position();
  ASSERT_GT(centre.x, PlayArea::Current().rect.xMax());
  ASSERT_LT(centre.x, 960.0f);

  Down(0, centre);
  EXPECT_FALSE(events().IsPointerOverUI(0));
  Up(0, centre);
  EXPECT_EQ(clicks, 0);
}

// A wide screen's bars are the player's too: a finger there steers as at the area's edge beside
// it, while a button at that edge or one waiting beyond it is not pressed from the bar.
TEST_F(LandscapeWindowTest, AFingerInTheBarsBesideTheAreaSteersButPressesNoButton) {
  RectTransform& zone = Element("Zone", {0.0f, 0.0f}, {540.0f, 600.0f}, {1080.0f, 1200.0f});
  auto& stick = zone.gameObject().AddComponent<FloatingJoystick>();
  stick.radius = 80.0f;
  const float travel = 80.0f * kScale;
  const Rect area = PlayArea::Current().rect;
  ASSERT_GT(area.xMin(), 40.0f);

  for (const float x : {5.0f, area.xMax() + 20.0f}) {
    const Vector2 start{x, OnWindow({540.0f, 300.0f}).y};
    Down(0, start);
    ASSERT_TRUE(stick.isHeld()) << x;
    Move(0, start + Vector2{travel, 0.0f});
    EXPECT_NEAR(stick.Horizontal(), 1.0f, 1e-4f);
    Up(0, start + Vector2{travel, 0.0f});
    EXPECT_FALSE(stick.isHeld());
  }

  int clicks = 0;
  Button& edge = ButtonAt("Edge", {100.0f, 1800.0f}, {200.0f, 200.0f}, clicks);
  const float y = edge.GetComponent<RectTransform>()->position().y;
  Down(1, {5.0f, y});
  EXPECT_FALSE(stick.isHeld());
  Up(1, {5.0f, y});
  EXPECT_EQ(clicks, 0);
}

TEST_F(LandscapeWindowTest, TheFloatingStickSteersByTheFingersTravelAtTheCanvasScale) {
  RectTransform& zone = Element("Zone", {0.0f, 0.0f}, {540.0f, 600.0f}, {1080.0f, 1200.0f});
  auto& stick = zone.gameObject().AddComponent<FloatingJoystick>();
  stick.radius = 80.0f;
  const float travel = 80.0f * kScale;  // 22.5 window px for a full turn
  EXPECT_NEAR(stick.screenRadius(), travel, 1e-4f);

  const Vector2 start = OnWindow({540.0f, 300.0f});
  Down(0, start);
  ASSERT_TRUE(stick.isHeld());
  Move(0, start + Vector2{travel * 0.5f, 0.0f});
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
  // The drag goes on beside the area: the stick holds its finger and turns fully.
  Move(0, {5.0f, start.y});
  EXPECT_NEAR(stick.Horizontal(), -1.0f, 1e-4f);
  Up(0, {5.0f, start.y});
  EXPECT_FALSE(stick.isHeld());
}

}  // namespace
}  // namespace ll::test
