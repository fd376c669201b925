/*
 * Runs short races on hand-laid courses and checks the animation state the runner is in and where
 * its joints are at a chosen moment. A test lays its geometry, spawns the race with Begin(),
 * starts it, steps physics for a fixed count or until a condition holds, and then looks joints up
 * by name below playerBody. Walls, floors and blocks are laid before Begin(), which already runs
 * the first frame. The tests that loop over cases call ResetScene() first in each round, so that
 * no racer or wall carries over.
 */
#include <cmath>

#include "game/characters/CharacterFigure.h"
#include "game/course/EndFlag.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::kRacerTuning;

// Racers on small courses, their figures posed as in a drawn frame. Positions are world units.
class MovePosesOnCourseTest : public RaceFixture {
 protected:
  MovePosesOnCourseTest() {
    // An empty callback is enough, since the tests read joint transforms and not pixels.
    engine->SetRenderCallback([] {});
  }

  // The joint must exist under playerBody, because the result of Find is dereferenced at once.
  static Transform& Bone(game::Racer& racer, const char* joint) { return *racer.playerBody->transform().Find(joint); }
  static Vector3 At(game::Racer& racer, const char* joint) { return Bone(racer, joint).position(); }
  // Steps physics until `done` holds, at most `limit` steps; answers whether it held.
  template <typename Done>
  bool StepUntil(Done done, int limit = 600) {
    for (int step = 0; step < limit; ++step) {
      if (done()) return true;
      Steps(1);
    }
    // One more check after the last step, so a condition that comes true on step `limit` still
    // counts.
    return done();
  }
};

TEST_F(MovePosesOnCourseTest, ARunnerInTheAirBesideAWallLeansIntoIt) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side < 0.0f ? "wall on the left" : "wall on the right");
    ResetScene();
    course.SideWall(side * (kRacerTuning.capsuleRadius + 0.3f), -2.0f, -5.0f, 60.0f, 12.0f, 0.2f);
    // With no floor laid and a start at y = 5, the runner is still in the air when the pose is
    // read.
    Begin({.runnerStart = {0.0f, 5.0f, 0.0f}});
    StartRace();
    Steps(15);
    game::PlayerScript& r = runner();
    ASSERT_TRUE(side < 0.0f ? r.onLeftWall : r.onRightWall);
    EXPECT_TRUE(r.playerAnimator->IsInState(side < 0.0f ? "WallRunLeft" : "WallRunRight"))
        << r.playerAnimator->currentStateName();
    // The lean is the angle of the spine's up axis from the vertical, seen along the course.
    // Multiplying by `side` makes a lean toward the wall positive on both sides: with the wall on
    // the left, up = (-0.26, 0.97) gives atan2(0.26, 0.97), about 15 degrees.
    const Vector3 up = Bone(r, "Spine").up();
    EXPECT_GE(glm::degrees(std::atan2(side * up.x, up.y)), 15.0f) << "degrees toward the wall";
  }
}

TEST_F(MovePosesOnCourseTest, AVaultPlantsAHandOnTheBlockAndSwingsTheLegsAside) {
  // Laid as the course planner lays a vault block: the trigger a unit and a half before it.
  constexpr float kFront = 8.0f, kDepth = 0.6f, kTop = 0.6f;
  Floor();
  // The centre lies half a size up and half a size in, so the block spans y 0 to 0.6 and z 8 to
  // 8.6, the range the hand is checked against below.
  course.Box("ObstacleBlock", {0.0f, kTop * 0.5f, kFront + kDepth * 0.5f}, {12.0f, kTop, kDepth});
  game::SpawnObstacle(*scene, game::Obstacles::ObstaclesTypes::Vaultable, {0.0f, 1.5f, kFront - 1.5f},
                      {12.0f, 3.0f, 1.0f});
  Begin();
  StartRace();
  game::PlayerScript& r = runner();
  Animator& a = *r.playerAnimator;
  // Half way through the vault the hand comes down.
  ASSERT_TRUE(StepUntil([&] { return a.IsInState("Vault") && a.normalizedTime() >= 0.5f; }));
  const Vector3 hips = At(r, "Hips"), hand = At(r, "HandL");
  EXPECT_LE(hand.y, hips.y);
  EXPECT_NEAR(hand.y, kTop, 0.3f) << "down on the block's top";
  EXPECT_GT(hand.z, kFront - 0.3f);
  EXPECT_LT(hand.z, kFront + kDepth + 0.3f);
  for (const char* knee : {"KneeL", "KneeR"}) {
    // The shoe is searched for below each knee, so each leg answers for its own foot; both must
    // pass on the same side of the hips.
    EXPECT_GT(Bone(r, knee).Find("Shoe")->position().x, hips.x + 0.2f)
        << "the foot below " << knee << " swung out right";
  }
}

// One finishing order and the pose it should give the runner. From -3 the rival has 13 units to
// the flag against the runner's 10 and loses; from 3 it has 7, and the head start outweighs the
// runner's small edge in speed.
struct FinishCase {
  const char* what;
  float rivalStartZ;  // the flag stands at z = 10; the runner starts at 0, a little faster
  const char* runnerPose;
};

TEST_F(MovePosesOnCourseTest, AfterTheFinishTheWinnerCheersAndTheOthersHangTheirHeads) {
  const FinishCase cases[] = {
      {"the runner first", -3.0f, "Victory"},
      {"a rival first", 3.0f, "Defeat"},
  };
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetScene();
    Floor();
    Begin({.rivalStarts = {{2.0f, 0.8f, c.rivalStartZ}}});
    // The flag comes after Begin() because it needs race.racers, which Begin() fills.
    game::SpawnEndFlag(*scene, {0.0f, 0.0f, 10.0f}, {12.0f, 3.0f, 1.0f}, *race.racers);
    StartRace();
    ASSERT_TRUE(StepUntil([&] { return race.manager->gameEnded; }));
    // The race ends while the racers are still running, so the figures get a few steps to take up
    // the final pose before their hands are measured.
    Steps(10);
    game::PlayerScript& r = runner();
    EXPECT_TRUE(r.playerAnimator->IsInState(c.runnerPose)) << r.playerAnimator->currentStateName();
    const float head = At(r, "Head").y;
    if (std::string(c.runnerPose) == "Victory") {
      EXPECT_GT(At(r, "HandL").y, head);
      EXPECT_GT(At(r, "HandR").y, head);
    } else {
      EXPECT_LT(At(r, "HandL").y, At(r, "Hips").y);
      EXPECT_LT(At(r, "HandR").y, At(r, "Hips").y);
    }
    game::Enemy& e = rival();
    if (e.gameObject().activeSelf()) {  // still on the course: it has lost
      EXPECT_TRUE(e.playerAnimator->IsInState("Defeat")) << e.playerAnimator->currentStateName();
    }
  }
}

TEST_F(MovePosesOnCourseTest, APausedRunnerStandsInItsStridesKeyPose) {
  Floor();
  Begin();
  StartRace();
  Steps(18);  // well into a stride, between two of its keys
  game::PlayerScript& r = runner();
  ASSERT_TRUE(r.playerAnimator->IsInState("Run"));
  const AnimationClip& run = *game::CharacterFigureClips()->at("Run");
  // Answers how far, in degrees, the worst joint is from the clip's key at holdTime().
  // inverse(key) * shown is the turn left between the two, so a single joint out of place is
  // enough to raise the result.
  const auto offKey = [&] {
    float worst = 0.0f;
    for (std::size_t i = 0; i < run.tracks().size(); ++i) {
      const Quaternion key = run.Sample(i, run.holdTime());
      const Quaternion shown = Bone(r, run.tracks()[i].joint.c_str()).localRotation();
      worst = std::fmax(worst, glm::degrees(glm::angle(glm::inverse(key) * shown)));
    }
    return worst;
  };
  // Without this the check after the pause could pass merely because the stride happened to be on
  // its key already.
  EXPECT_GT(offKey(), 10.0f) << "running, the figure is between keys";
  race.manager->PauseGame();
  // The pose is read after one more frame, which gives the figure the chance to take up the key.
  Frame();
  EXPECT_LT(offKey(), 0.01f);
  race.manager->ResumeGame();
  Steps(3);
  EXPECT_GT(offKey(), 1.0f) << "and runs on after the pause";
}

}  // namespace
}  // namespace ll::test
