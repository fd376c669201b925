/*
 * Holds three racers on a plain floor, then starts the race and checks that they run.
 */
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

class RaceSmokeTest : public RaceFixture {};

TEST_F(RaceSmokeTest, RunnerRunsAfterStartAndRivalsToo) {
  Floor();
  Begin({.rivalStarts = {{-2.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}}});
  Steps(30);
  const float heldZ = runner().transform().position().z;
  EXPECT_NEAR(heldZ, 0.0f, 0.01f);
  EXPECT_TRUE(runner().grounded);
  StartRace();
  Steps(50);  // one second
  // Over one second the distance covered equals the speed in number, so the two compare directly.
  EXPECT_NEAR(runner().transform().position().z - heldZ, game::kRacerTuning.forwardMoveSpeed, 0.3f);
  EXPECT_GT(rival(0).transform().position().z, 5.0f);
  EXPECT_GT(rival(1).transform().position().z, 5.0f);
}

}  // namespace
}  // namespace ll::test
