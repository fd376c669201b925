/*
 * Checks how the runner moves sideways and turns its model in answer to the joystick and the
 * horizontal keys, and how walls, a pause and a reset change that. In the stick tests WithStick()
 * follows Begin(), because the runner it attaches to exists only from then on. StepX() then
 * measures the sideways travel of a single physics step, while Settle() runs long enough for the
 * model to reach its facing. Expected distances and angles are worked out from kRacerTuning, so
 * they follow changes to the tuning.
 */
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::kRacerTuning;

class RunnerMotionTest : public RaceFixture {
 protected:
  // Begin() leaves the runner without a stick of the test's own;
  // MissingJoystickReadsAsAStickAtRest relies on that.
  void WithStick() {
    joystick = &scene->CreateGameObject("Joystick").AddComponent<FloatingJoystick>();
    runner().joystick = *joystick;
  }
  // Answers the signed distance of one step, negative to the left. The deflection is not put back
  // to zero afterwards.
  float StepX(float stick) {
    joystick->SetDeflection({stick, 0});
    const float before = runner().transform().position().x;
    Steps(1);
    return runner().transform().position().x - before;
  }
  Quaternion Facing() { return runner().playerBody->transform().rotation(); }
  // Turns the model all the way to its current target.
  void Settle(float stick) {
    joystick->SetDeflection({stick, 0});
    // Each step covers a share of the angle that is left, so the model closes in on its target
    // without landing exactly on it; callers therefore allow half a degree.
    Steps(60);
  }
  FloatingJoystick* joystick = nullptr;
};

// inverse(a) * b is the turn that leads from a to b, so equal facings give 0 whatever direction
// they point in.
float AngleBetween(Quaternion a, Quaternion b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

TEST_F(RunnerMotionTest, FacingTargetsAreTheFourQuartersAndStraight) {
  Floor();
  Begin();
  // A quaternion holds the sine and cosine of half its angle, so 22.5 here stands for a turn of 45
  // degrees and 10 below for a tilt of 20.
  const float s225 = std::sin(glm::radians(22.5f)), c225 = std::cos(glm::radians(22.5f));
  const float s10 = std::sin(glm::radians(10.0f)), c10 = std::cos(glm::radians(10.0f));
  auto expectQuat = [](Quaternion q, float x, float y, float z, float w) {
    EXPECT_NEAR(q.x, x, 1e-5f);
    EXPECT_NEAR(q.y, y, 1e-5f);
    EXPECT_NEAR(q.z, z, 1e-5f);
    EXPECT_NEAR(q.w, w, 1e-5f);
  };
  // The side targets turn about y: left is (0, -0.383, 0, 0.924). The front wall targets tilt
  // about z instead, so the model leans without facing another way.
  expectQuat(runner().leftRotationTarget, 0, -s225, 0, c225);
  expectQuat(runner().rightRotationTarget, 0, s225, 0, c225);
  expectQuat(runner().frontRotationTargetLeft, 0, 0, s10, c10);
  expectQuat(runner().frontRotationTargetRight, 0, 0, -s10, c10);
}

TEST_F(RunnerMotionTest, StickSteersOnlyWhileTheRunnerMayMove) {
  Floor();
  Begin();
  WithStick();
  Steps(3);
  // Full deflection moves the runner by this much in one step; half a stick moves it half as far.
  const float perStep = kRacerTuning.strafeSpeed * engine->time().fixedDeltaTime;
  EXPECT_NEAR(StepX(-1.0f), 0.0f, 1e-5f);  // held before the start
  Settle(-1.0f);
  EXPECT_LT(AngleBetween(Facing(), IdentityRotation()), 0.5f);  // and facing straight ahead
  StartRace();
  EXPECT_NEAR(StepX(-1.0f), -perStep, 1e-4f);
  EXPECT_NEAR(StepX(0.5f), 0.5f * perStep, 1e-4f);
}

TEST_F(RunnerMotionTest, FacingFollowsTheStickPastItsDeadZone) {
  Floor();
  Begin();
  WithStick();
  StartRace();
  struct Case {
    float stick;
    Quaternion target;
  };
  // The cases sit on both sides of the dead zone's edge: 0.2 still counts as rest, while -0.21
  // already calls for the whole 45 degree turn, not a small one. The last case checks that the
  // model comes back from the right.
  const Case cases[] = {{-0.2f, IdentityRotation()},
                        {0.2f, IdentityRotation()},
                        {-0.21f, runner().leftRotationTarget},
                        {0.9f, runner().rightRotationTarget},
                        {0.0f, IdentityRotation()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stick);
    Settle(c.stick);
    EXPECT_LT(AngleBetween(Facing(), c.target), 0.5f);
  }
}

TEST_F(RunnerMotionTest, OneStepTurnsTheModelBySmoothingShareOfTheWay) {
  Floor();
  Begin();
  WithStick();
  StartRace();
  // This must be the first step with the stick over, as the expected angle is one share of the
  // full 45 degrees, counted from straight ahead.
  StepX(-1.0f);
  const float turned = AngleBetween(IdentityRotation(), Facing());
  EXPECT_NEAR(turned, 45.0f * kRacerTuning.rotationSmoothing, 0.05f);
}

TEST_F(RunnerMotionTest, OnARightWallOnlySteeringAwayMovesAndTheFacingHolds) {
  Floor();
  course.SideWall(kRacerTuning.capsuleRadius + 0.3f, -2, -5, 200, 8, 0.2f);
  Begin();
  WithStick();
  StartRace();
  // The wall has to be sensed before the facing is recorded, or the comparison would start from a
  // runner still in the open.
  Steps(2);
  ASSERT_TRUE(runner().onRightWall);
  const Quaternion before = Facing();
  EXPECT_NEAR(StepX(1.0f), 0.0f, 1e-5f);
  EXPECT_LT(AngleBetween(Facing(), before), 1e-3f);
  const float perStep = kRacerTuning.strafeSpeed * engine->time().fixedDeltaTime;
  EXPECT_NEAR(StepX(-1.0f), -perStep, 1e-4f);
  EXPECT_LT(AngleBetween(Facing(), before), 1e-3f);
}

TEST_F(RunnerMotionTest, SteeringLeftAtAFrontWallLeansInsteadOfTurning) {
  Floor();
  // A wall low enough that only the lower front ray sees it.
  course.FrontWall(0, 0, kRacerTuning.lowerSensor.z + 0.3f, 0.3f, 6);
  Begin();
  WithStick();
  StartRace();
  joystick->SetDeflection({-1, 0});
  Steps(1);
  ASSERT_TRUE(runner().onFrontWall);
  // Rules out the upper ray, so the lean is tested with the lower contact alone.
  ASSERT_FALSE(runner().onFrontWallSecondary);
  // One smoothing step from straight ahead toward the leftward tilt. A turn toward
  // leftRotationTarget would be about another axis and miss this value.
  Quaternion expected = Slerp(IdentityRotation(), runner().frontRotationTargetLeft, kRacerTuning.rotationSmoothing);
  EXPECT_LT(AngleBetween(Facing(), expected), 0.05f);
}

TEST_F(RunnerMotionTest, InTheAirWithoutContactTheSidewaysVelocityIsRemoved) {
  // There is no floor or wall, so nothing but the runner's own code can take the sideways speed
  // away.
  Begin({.runnerStart = {0, 10, 0}});
  body(runner()).setVelocity({4, 0, 0});
  Steps(1);
  EXPECT_FLOAT_EQ(body(runner()).velocity().x, 0.0f);
}

TEST_F(RunnerMotionTest, HorizontalAxisSteersEvenBeforeTheStartButNotWhilePaused) {
  Floor();
  Begin();
  // The key stays down to the end of the test, so the later standstill is due to the pause and not
  // to a released key.
  input->PressKey(KeyCode::RightArrow);
  Steps(30);
  const float beforeStart = runner().transform().position().x;
  EXPECT_GT(beforeStart, 0.5f);
  StartRace();
  // No step runs between the start and the pause, so beforeStart is still the runner's exact
  // place.
  race.manager->PauseGame();
  Steps(30);
  EXPECT_FLOAT_EQ(runner().transform().position().x, beforeStart);
}

TEST_F(RunnerMotionTest, PausedRunnerAtAWallIsNotLifted) {
  Floor();
  course.FrontWall(0, 0, kRacerTuning.lowerSensor.z + 0.3f, 0.3f, 6);
  Begin();
  StartRace();
  // One step lets the front ray find the wall; the pause then begins with the contact already
  // made.
  Steps(1);
  ASSERT_TRUE(runner().onFrontWall);
  race.manager->PauseGame();
  const float y = runner().transform().position().y;
  Steps(20);
  EXPECT_FLOAT_EQ(runner().transform().position().y, y);
  race.manager->ResumeGame();
  Steps(2);
  // The rise after resuming shows that the wall does lift a running runner, which gives the
  // unchanged height during the pause its meaning.
  EXPECT_GT(runner().transform().position().y, y);
}

TEST_F(RunnerMotionTest, MissingJoystickReadsAsAStickAtRest) {
  Floor();
  Begin();
  StartRace();
  Steps(20);
  EXPECT_NEAR(runner().transform().position().x, 0.0f, 1e-4f);
}

TEST_F(RunnerMotionTest, ResetRestoresSpeedsPlaybackAndSwitchesEffectsOff) {
  Floor();
  Begin();
  StartRace();
  // Every value the reset should restore is first moved off its default, since a reset that did
  // nothing would otherwise pass.
  runner().forwardMoveSpeed += 3;
  runner().jumpStrength += 5;
  runner().strafeSpeed += 1;
  runner().playerAnimator->speed = 2.0f;
  runner().speedEffect->main().maxParticles = 100;
  runner().speedEffect->Play();
  runner().trailEffect->SetActive(true);
  Steps(5);
  runner().ResetMovementValues();
  EXPECT_FLOAT_EQ(runner().forwardMoveSpeed, runner().defaultForwardMoveSpeed);
  EXPECT_FLOAT_EQ(runner().jumpStrength, runner().defaultJumpStrength);
  EXPECT_FLOAT_EQ(runner().strafeSpeed, runner().defaultStrafeSpeed);
  // Normal playback is 1.2, not 1.
  EXPECT_FLOAT_EQ(runner().playerAnimator->speed, 1.2f);
  EXPECT_FALSE(runner().speedEffect->isPlaying());
  EXPECT_EQ(runner().speedEffect->main().maxParticles, 0);
  EXPECT_FALSE(runner().trailEffect->activeSelf());
}

}  // namespace
}  // namespace ll::test
