/*
 * Checks that a racer leaving an edge wall's volume is made to jump. The exit handler starts the
 * racer's own jump as a coroutine on the wall's object, and the racer's canJump gate decides
 * whether it takes effect. Most tests call the handler directly and read the animator trigger, the
 * velocity or the gate; the last one runs the runner through a real volume.
 */
#include "game/course/EdgeWall.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

class EdgeWallTest : public CourseFixture {
 protected:
  void SetUp() override {
    Floor();
    wall = &game::SpawnEdgeWall(*scene, {0, 1, 150}, {12, 2, 1});
    Begin({.rivalStarts = {{3, 0.8f, 0}}});
    StartRace();
    Steps(3);
  }
  // Adding 0.5 before the cast rounds to the nearest step: at 0.02 s a step, 0.3 s gives 15 even
  // if the division lands just under it.
  void Wait(float seconds) { Steps(static_cast<int>(seconds / engine->time().fixedDeltaTime + 0.5f)); }
  game::EdgeWall* wall = nullptr;
};

TEST_F(EdgeWallTest, RacersLeavingTheVolumeJump) {
  for (game::Racer* racer : std::initializer_list<game::Racer*>{&runner(), &rival()}) {
    SCOPED_TRACE(racer->gameObject().name());
    // Clears an earlier trigger, so the check below sees this call's jump.
    racer->playerAnimator->ResetTrigger("Jump");
    wall->OnTriggerExit(collider(*racer));
    EXPECT_TRUE(racer->playerAnimator->GetBool("Jump"));
    // No physics step runs after the call, so gravity has not yet changed the launch speed.
    EXPECT_NEAR(body(*racer).velocity().y, racer->jumpStrength, 1e-3f);
  }
}

TEST_F(EdgeWallTest, EnteringDoesNotJump) {
  runner().playerAnimator->ResetTrigger("Jump");
  wall->OnTriggerEnter(collider(runner()));
  EXPECT_FALSE(runner().playerAnimator->GetBool("Jump"));
  EXPECT_TRUE(runner().canJump);
}

// The racer's own jump gate is still closed: no second push.
TEST_F(EdgeWallTest, MidJumpRacerDoesNotJumpTwice) {
  game::PlayerScript& r = runner();
  r.StartCoroutine(r.Jump());
  Steps(1);
  const Vector3 rising = body(r).velocity();
  r.playerAnimator->ResetTrigger("Jump");
  wall->OnTriggerExit(collider(r));
  // Exact equality holds because no step runs between the two readings.
  EXPECT_EQ(body(r).velocity(), rising);
  EXPECT_FALSE(r.playerAnimator->GetBool("Jump"));
}

// The jump runs on the edge wall's object: switching it off ends the jump before its gate reopens.
TEST_F(EdgeWallTest, JumpIsHostedByTheEdgeWall) {
  game::PlayerScript& r = runner();
  wall->OnTriggerExit(collider(r));
  ASSERT_FALSE(r.canJump);
  wall->gameObject().SetActive(false);
  Wait(0.3f);
  EXPECT_FALSE(r.canJump);
}

TEST_F(EdgeWallTest, UntaggedCollidersAreIgnored) {
  GameObject& crate = course.Box("Crate", {0, 1, 120}, {1, 1, 1});
  wall->OnTriggerExit(*crate.GetComponent<Collider>());
  EXPECT_TRUE(runner().canJump);
  EXPECT_FALSE(runner().playerAnimator->GetBool("Jump"));
}

// Running out of the far side of the volume launches the runner.
TEST_F(CourseFixture, RunnerRunningOutOfAnEdgeWallTakesOff) {
  Floor();
  game::SpawnEdgeWall(*scene, {0, 1, 3}, {12, 2, 2});
  Begin();
  StartRace();
  float highest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    // Keeps the peak, since the runner may be coming down again when the 60 steps end.
    highest = std::max(highest, runner().transform().position().y);
  }
  EXPECT_GT(highest, 1.5f);
}

}  // namespace
}  // namespace ll::test
