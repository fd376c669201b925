/*
 * Checks the joystick's deflection, set directly or by dragging, as read through its two axes.
 * Whatever goes in, the reading must stay within the unit circle, and releasing, disabling or
 * deactivating the stick must bring it to zero. Drags need BeginDrag first, since deflection is
 * measured from that point over the radius.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/FloatingJoystick.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class FloatingJoystickTest : public SceneFixture {
 protected:
  FloatingJoystickTest() : stick(scene->CreateGameObject("Joystick").AddComponent<FloatingJoystick>()) {}
  FloatingJoystick& stick;
};

TEST_F(FloatingJoystickTest, DeflectionIsClampedToTheUnitCircle) {
  struct Case {
    Vector2 given;
    Vector2 read;
  };
  // {3, 4} has length 5 and is cut to {0.6, 0.8}, keeping its direction, while {0.6, 0.6} has
  // length 0.85 and stays. Squaring 3e38 overflows a float, so the last case fails if the length
  // is taken naively.
  const Case cases[] = {{{0.5f, 0.0f}, {0.5f, 0.0f}},   {{0.6f, 0.6f}, {0.6f, 0.6f}},
                        {{3.0f, 4.0f}, {0.6f, 0.8f}},   {{-2.0f, 0.0f}, {-1.0f, 0.0f}},
                        {{0.0f, -1.0f}, {0.0f, -1.0f}}, {{3e38f, 3e38f}, {std::sqrt(0.5f), std::sqrt(0.5f)}}};
  for (const Case& c : cases) {
    stick.SetDeflection(c.given);
    EXPECT_NEAR(stick.Horizontal(), c.read.x, 1e-6) << c.given.x << "," << c.given.y;
    EXPECT_NEAR(stick.Vertical(), c.read.y, 1e-6) << c.given.x << "," << c.given.y;
  }
}

TEST_F(FloatingJoystickTest, ReleaseReturnsToRest) {
  stick.SetDeflection({-0.7f, 0.2f});
  stick.Release();
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  EXPECT_EQ(stick.Vertical(), 0.0f);
}

TEST_F(FloatingJoystickTest, DisabledOrInactiveStickReadsZeroAndStaysReleased) {
  stick.SetDeflection({1.0f, 0.0f});
  stick.setEnabled(false);
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  // Enabling the stick again must not bring the old deflection back: it was dropped, not just
  // hidden.
  stick.setEnabled(true);
  EXPECT_EQ(stick.Horizontal(), 0.0f);

  stick.SetDeflection({-1.0f, 0.0f});
  stick.gameObject().SetActive(false);
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  EXPECT_EQ(stick.Direction(), Vector2(0.0f));
  stick.gameObject().SetActive(true);
  EXPECT_EQ(stick.Horizontal(), 0.0f);
}

TEST_F(FloatingJoystickTest, DragFromWhereTheFingerLandedDeflectsOverTheRadius) {
  stick.radius = 80.0f;
  stick.BeginDrag({300.0f, 200.0f});
  EXPECT_TRUE(stick.isHeld());
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  // 40 px of travel over a radius of 80 gives 0.5. Later, 80 px towards smaller y gives -1, and
  // 600 px to the right is held at 1.
  stick.Drag({340.0f, 200.0f});
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
  stick.Drag({300.0f, 120.0f});
  EXPECT_FLOAT_EQ(stick.Vertical(), -1.0f);
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.0f);
  stick.Drag({900.0f, 200.0f});
  EXPECT_FLOAT_EQ(stick.Horizontal(), 1.0f);
  stick.Release();
  EXPECT_FALSE(stick.isHeld());
  stick.Drag({340.0f, 200.0f});  // a move after the finger lifted steers nothing
  EXPECT_EQ(stick.Horizontal(), 0.0f);
}

TEST_F(FloatingJoystickTest, DeflectionThatIsNotFiniteReturnsToRest) {
  // Starts off centre, so a stick that merely kept its old value would fail.
  stick.SetDeflection({0.4f, 0.0f});
  stick.SetDeflection({std::nanf(""), 0.0f});
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  EXPECT_TRUE(log.Contains(
      "Joystick \"Joystick\" was given a deflection that is not a finite number; it returns to rest", LogLevel::Error));
}

TEST_F(FloatingJoystickTest, ZeroRadiusKeepsTheStickAtRestWithOneError) {
  stick.radius = 0.0f;
  stick.BeginDrag({0.0f, 0.0f});
  stick.Drag({10.0f, 0.0f});
  // A second move with the same bad radius must not log the error again.
  stick.Drag({20.0f, 0.0f});
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  EXPECT_EQ(log.Count("Joystick \"Joystick\" has no travel radius; it stays at rest"), 1);
}

}  // namespace
}  // namespace ll::test
