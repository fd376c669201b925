/*
 * Checks how held keys and a gamepad stick turn into axis values. Key presses ramp over frames
 * while the stick passes straight through past its dead zone, and GetAxis returns whichever is
 * larger in magnitude. Input set by a test is seen only after Frame() runs, so expected values
 * come from counting frames at 60 Hz.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "tests/engine/input/InputTestSupport.h"

namespace ll::test {
namespace {

// Three units per second comes to 0.05 a frame, so a key needs 20 frames to go from 0 to 1.
constexpr float kStep = 3.0f / 60.0f;  // sensitivity and gravity per 60 Hz frame

struct KeyPair {
  KeyCode left;
  KeyCode right;
};

// GoogleTest finds this by argument lookup, so it must stay in KeyPair's namespace; it makes
// failed parameters readable.
void PrintTo(const KeyPair& keys, std::ostream* out) {
  *out << "keys " << static_cast<int>(keys.left) << "/" << static_cast<int>(keys.right);
}

class HorizontalKeysTest : public InputFixture, public ::testing::WithParamInterface<KeyPair> {};

TEST_P(HorizontalKeysTest, HeldKeyRampsToFullAndReleaseFallsBack) {
  input.PressKey(GetParam().right);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), kStep, 1e-5);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  Frames(9);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 10 * kStep, 1e-5);
  // 25 frames would reach 1.25; the value stops at exactly 1.
  Frames(15);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

  input.ReleaseKey(GetParam().right);
  Frames(4);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f - 4 * kStep, 1e-5);
  // The raw axis has no ramp and drops to 0 at once, while the smoothed one is still at 0.8.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  Frames(20);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_P(HorizontalKeysTest, ReversingSnapsThroughZero) {
  input.PressKey(GetParam().right);
  Frames(30);
  input.ReleaseKey(GetParam().right);
  input.PressKey(GetParam().left);
  Frame();
  // One frame after the switch the axis is at -0.05, not 0.95: opposite input drops the old value
  // to zero before stepping.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -kStep, 1e-5);
  Frames(30);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, HorizontalKeysTest,
                         ::testing::Values(KeyPair{KeyCode::LeftArrow, KeyCode::RightArrow},
                                           KeyPair{KeyCode::A, KeyCode::D}));

using AxisTest = InputFixture;

TEST_F(AxisTest, OppositeKeysTogetherCancel) {
  // One key from each pair, showing that arrows and letters feed the same axis.
  input.PressKey(KeyCode::LeftArrow);
  input.PressKey(KeyCode::D);
  Frames(5);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(AxisTest, StickIsReadDirectlyPastItsDeadZone) {
  struct Case {
    float stick;
    float axis;
  };
  // 0.18 still counts as centred, and 0.19 reads as 0.19 because the value is not rescaled past
  // the dead zone. Anything beyond 1 either way is clamped.
  const Case cases[] = {{0.0f, 0.0f},   {0.18f, 0.0f}, {-0.18f, 0.0f}, {0.19f, 0.19f},
                        {-0.5f, -0.5f}, {1.0f, 1.0f},  {1.7f, 1.0f},   {-3.0f, -1.0f}};
  for (const Case& c : cases) {
    input.SetStick(c.stick, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.axis) << c.stick;
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.axis) << c.stick;
  }
}

TEST_F(AxisTest, StickYDrivesVerticalOnly) {
  input.SetStick(0.0f, -0.6f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.6f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(AxisTest, LargerMagnitudeOfKeysAndStickWins) {
  input.SetStick(0.3f, 0.0f);
  input.PressKey(KeyCode::RightArrow);
  Frame();
  // After one frame the key has ramped only to 0.05, so the stick's 0.3 wins; 19 more frames take
  // the key to 1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.3f);
  Frames(19);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  input.SetStick(-0.9f, 0.0f);
  input.ReleaseKey(KeyCode::RightArrow);
  Frames(4);  // keys have fallen to 0.8
  // Magnitudes are compared but the sign is kept: 0.9 beats 0.8, so the axis reads -0.9.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.9f);
}

TEST_F(AxisTest, KeysGlideInRealTimeWhenTheGameClockStops) {
  Time::setTimeScale(0.0f);
  input.PressKey(KeyCode::RightArrow);
  Frames(10);
  // Half way after 10 frames, the same as at normal speed, so the ramp does not use scaled time.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 10 * kStep, 1e-5);
}

TEST_F(AxisTest, UnknownAxisReadsZeroAndLogsOnce) {
  input.PressKey(KeyCode::Space);
  Frame();
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  // Three reads through both getters share one log line.
  EXPECT_EQ(log.Count("Input axis \"Jump\" is not set up; it reads 0"), 1);
}

TEST_F(AxisTest, StickThatIsNotANumberReadsCentred) {
  input.SetStick(0.8f, 0.0f);
  Frame();
  input.SetStick(std::nanf(""), 0.0f);
  Frame();
  // The earlier 0.8 must not linger: a bad reading counts as centre, not as no change.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(
      log.Contains("Gamepad stick reported a value that is not a number; it reads as centred", LogLevel::Error));
}

}  // namespace
}  // namespace ll::test
