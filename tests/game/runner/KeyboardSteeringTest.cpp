#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/InputSystem.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {

// The runner steered from the keyboard and the gamepad through the "Horizontal" axis, whose
// keys ramp in rather than jump to full: a tap nudges, a held key sweeps across.
class KeyboardSteeringTest : public RaceFixture {
 protected:
  static constexpr float kPlatformWidth = 9.0f;

  void OpenRace() {
    Floor(200.0f, kPlatformWidth);
    Begin();
    StartRace();
    Steps(10);  // settled on the floor
  }
  float RunnerX() { return runner().transform().position().x; }
  // Sideways distance the runner covers in `seconds` after `act`, in a fresh race.
  template <class Act>
  float SidewaysAfter(Act act, float seconds) {
    ResetScene();
    OpenRace();
    const float before = RunnerX();
    act();
    Simulate(seconds);
    return RunnerX() - before;
  }
};

TEST_F(KeyboardSteeringTest, TapMovesTheRunnerFarLessThanAHeldKey) {
  const float tapped = SidewaysAfter([&] { input->TapKey(KeyCode::RightArrow); }, 0.5f);
  const float held = SidewaysAfter([&] { input->PressKey(KeyCode::RightArrow); }, 0.5f);
  EXPECT_GT(tapped, 0.0f);
  EXPECT_GT(held, 1.0f);
  EXPECT_LT(tapped, 0.05f * held);
}

// Full speed from the first frame would carry the runner past the platform's edge in this time.
TEST_F(KeyboardSteeringTest, KeyHeldFromTheMiddleKeepsTheRunnerOnANinePlatform) {
  const float seconds = 0.9f;
  ASSERT_GT(game::kRacerTuning.strafeSpeed * seconds, kPlatformWidth * 0.5f) << "the case would not show the ramp";
  OpenRace();
  ASSERT_NEAR(RunnerX(), 0.0f, 0.1f);
  input->PressKey(KeyCode::RightArrow);
  Simulate(seconds);
  EXPECT_GT(RunnerX(), 0.5f * kPlatformWidth * 0.5f);
  EXPECT_LT(RunnerX(), kPlatformWidth * 0.5f);
  EXPECT_TRUE(runner().grounded);
  EXPECT_GT(runner().transform().position().y, 0.0f);
}

struct StickCase {
  const char* name;
  float deadZones;  // the stick's deflection, in dead zones
  bool moves;
};

class StickSteeringTest : public KeyboardSteeringTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickSteeringTest, MovesTheRunnerOnlyPastTheDeadZone) {
  OpenRace();
  const float before = RunnerX();
  input->SetStick(GetParam().deadZones * AxisSettings{}.stickDeadZone, 0.0f);
  Simulate(0.5f);
  const float moved = RunnerX() - before;
  if (GetParam().moves)
    EXPECT_GT(std::fabs(moved), 0.5f);
  else
    EXPECT_NEAR(moved, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Deflections, StickSteeringTest,
                         ::testing::Values(StickCase{"JustInsideRight", 0.95f, false},
                                           StickCase{"JustInsideLeft", -0.95f, false},
                                           StickCase{"WellPastRight", 2.5f, true},
                                           StickCase{"WellPastLeft", -2.5f, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace ll::test
