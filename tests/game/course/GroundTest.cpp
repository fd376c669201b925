/*
 * Tests what happens to a racer that touches the catch volume below the course: it goes back to
 * its last checkpoint, or to its start if it has none, keeps its velocity and loses its boosts.
 * The GroundTest cases call OnTriggerEnter directly on a state set by hand. The last case uses the
 * plain course fixture and lets the runner really fall, so the physics delivers the contact.
 */
#include "game/course/Ground.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

const Vector3 kRunnerStart{0.0f, 0.8f, 0.0f};
const Vector3 kRivalStart{3.0f, 0.8f, 0.0f};

class GroundTest : public CourseFixture {
 protected:
  void SetUp() override {
    Floor();
    ground = &game::SpawnGround(*scene, {0, -20, 100}, {100, 2, 400});
    checkpoint = &scene->CreateGameObject("Checkpoint");
    checkpoint->transform().setPosition({1, 5, 60});
    Begin({.runnerStart = kRunnerStart, .rivalStarts = {kRivalStart}});
    StartRace();
    Steps(2);
  }
  // A racer boosted by obstacles, mid-fall far from the course.
  void Boost(game::Racer& racer) {
    racer.forwardMoveSpeed += 3.0f;
    racer.jumpStrength += 5.0f;
    racer.playerAnimator->speed = 1.5f;
    racer.transform().setPosition({2, -19, 90});
    body(racer).setVelocity({0.5f, -12.0f, 0.0f});
  }
  game::Ground* ground = nullptr;
  GameObject* checkpoint = nullptr;
};

TEST_F(GroundTest, RacersReturnToTheirCheckpointKeepingVelocityAndLosingBoosts) {
  // The list type is spelled out because runner() and rival() give different classes, whose
  // pointers would not deduce to one element type.
  for (game::Racer* racer : std::initializer_list<game::Racer*>{&runner(), &rival()}) {
    SCOPED_TRACE(racer->gameObject().name());
    const float speed = racer->forwardMoveSpeed, jump = racer->jumpStrength;
    racer->lastCheckpoint = *checkpoint;
    Boost(*racer);
    ground->OnTriggerEnter(collider(*racer));
    EXPECT_EQ(racer->transform().position(), checkpoint->transform().position());
    // The fall speed of 12 set by Boost survives the move, so the racer keeps falling from the
    // checkpoint.
    EXPECT_EQ(body(*racer).velocity(), Vector3(0.5f, -12.0f, 0.0f));
    EXPECT_EQ(racer->forwardMoveSpeed, speed);
    EXPECT_EQ(racer->jumpStrength, jump);
    // Playback is held to a fixed 1.2, unlike speed and jump, which must match what was read
    // before the boost.
    EXPECT_FLOAT_EQ(racer->playerAnimator->speed, 1.2f);
  }
}

TEST_F(GroundTest, RunnerLosesSpeedLinesAndTrail) {
  game::PlayerScript& r = runner();
  r.lastCheckpoint = *checkpoint;
  // Both effects are switched on first, otherwise the checks below could pass without any reset.
  r.trailEffect->SetActive(true);
  r.speedEffect->main().maxParticles = 150;
  ground->OnTriggerEnter(collider(r));
  EXPECT_FALSE(r.trailEffect->activeSelf());
  EXPECT_EQ(r.speedEffect->main().maxParticles, 0);
}

// Before its first checkpoint a racer has none: it goes back to where it waited for the start.
TEST_F(GroundTest, FallBeforeTheFirstCheckpointReturnsToTheStart) {
  struct Case {
    game::Racer* racer;
    Vector3 start;
  };
  for (const Case& c : {Case{&runner(), kRunnerStart}, Case{&rival(), kRivalStart}}) {
    SCOPED_TRACE(c.racer->gameObject().name());
    ASSERT_FALSE(c.racer->lastCheckpoint);
    const float speed = c.racer->forwardMoveSpeed;
    Boost(*c.racer);
    ground->OnTriggerEnter(collider(*c.racer));
    EXPECT_NEAR(glm::distance(c.racer->transform().position(), c.start), 0.0f, 0.05f);
    EXPECT_EQ(c.racer->forwardMoveSpeed, speed);
  }
}

TEST_F(GroundTest, UntaggedCollidersAreIgnored) {
  GameObject& crate = course.Box("Crate", {0, -19, 100}, {1, 1, 1});
  // With a checkpoint at z = 60 set, a wrongly triggered return would visibly move the runner.
  runner().lastCheckpoint = *checkpoint;
  const Vector3 before = runner().transform().position();
  ground->OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_EQ(runner().transform().position(), before);
  EXPECT_EQ(crate.transform().position(), Vector3(0, -19, 100));
}

// A runner that runs off the end of its platform lands back at the checkpoint, still falling.
TEST_F(CourseFixture, RunnerFallingOffTheCourseIsPutBackAtItsCheckpoint) {
  Floor(20.0f);  // ends at z = 10
  GameObject& checkpoint = scene->CreateGameObject("Checkpoint");
  checkpoint.transform().setPosition({0, 0.8f, 2});
  game::SpawnGround(*scene, {0, -6, 0}, {60, 2, 200});
  Begin();
  runner().lastCheckpoint = checkpoint;
  StartRace();
  float lastZ = 0.0f;
  bool returned = false;
  for (int i = 0; i < 250 && !returned; ++i) {
    Steps(1);
    const float z = runner().transform().position().z;
    // The run goes towards larger z, so a drop of more than 5 in one step must be the return: from
    // past 10 back to 2 is over 8.
    returned = z < lastZ - 5.0f;
    lastZ = z;
  }
  ASSERT_TRUE(returned);
  EXPECT_NEAR(runner().transform().position().z, 2.0f, 0.5f);
  EXPECT_LT(body(runner()).velocity().y, -5.0f);
}

}  // namespace
}  // namespace ll::test
