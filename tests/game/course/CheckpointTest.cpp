/*
 * Checks what a checkpoint does to a racer that enters it. The runner just takes it as its respawn
 * point, while a rival also gets a target platform drawn at random from the checkpoint's list, and
 * with an empty list keeps both its old target and its old respawn point. Most tests call the
 * trigger handler directly with a racer's collider; the last one lets the physics make the
 * contact.
 */
#include <set>

#include "game/course/Checkpoint.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

class CheckpointTest : public CourseFixture {
 protected:
  void SetUp() override {
    Floor();
    for (float x : {-4.0f, 0.0f, 4.0f}) platforms.push_back(&course.Platform(x, 2, 40, 10, 3));
    oldTarget = &course.Platform(0, 3, 80, 10, 3);
    oldRespawn = &scene->CreateGameObject("Start");
    // The volumes stand at z 150 and beyond, far from the rival's start at z 0, so the entries
    // come from the tests' own calls.
    withPlatforms = &game::SpawnCheckpoint(*scene, {0, 1, 150}, {12, 2, 1}, {platforms.begin(), platforms.end()});
    withOne = &game::SpawnCheckpoint(*scene, {0, 1, 160}, {12, 2, 1}, {platforms[1]});
    empty = &game::SpawnCheckpoint(*scene, {0, 1, 170}, {12, 2, 1}, {});
    Begin({.rivalStarts = {{3, 0.8f, 0}}});
    // Known, non-null old values let a test tell "left alone" from "cleared".
    rival().nearestPlatform = *oldTarget;
    rival().lastCheckpoint = *oldRespawn;
  }
  std::vector<GameObject*> platforms;
  GameObject* oldTarget = nullptr;
  GameObject* oldRespawn = nullptr;
  game::Checkpoint* withPlatforms = nullptr;
  game::Checkpoint* withOne = nullptr;
  game::Checkpoint* empty = nullptr;
};

TEST_F(CheckpointTest, RunnerTakesEveryCheckpointAsItsRespawnPoint) {
  // The checkpoint without platforms is in the middle, so taking it must replace the one before.
  for (game::Checkpoint* c : {withPlatforms, empty, withOne}) {
    c->OnTriggerEnter(collider(runner()));
    EXPECT_EQ(runner().lastCheckpoint.get(), &c->gameObject());
  }
  EXPECT_EQ(rival().lastCheckpoint.get(), oldRespawn);  // the runner's pass is the runner's only
}

TEST_F(CheckpointTest, RivalWithoutPlatformsKeepsTargetAndRespawnPoint) {
  empty->OnTriggerEnter(collider(rival()));
  EXPECT_EQ(rival().nearestPlatform.get(), oldTarget);
  EXPECT_EQ(rival().lastCheckpoint.get(), oldRespawn);
}

TEST_F(CheckpointTest, RivalWithOnePlatformAlwaysGetsIt) {
  for (int i = 0; i < 5; ++i) {
    withOne->OnTriggerEnter(collider(rival()));
    EXPECT_EQ(rival().nearestPlatform.get(), platforms[1]);
    EXPECT_EQ(rival().lastCheckpoint.get(), &withOne->gameObject());
  }
}

// Every entry draws afresh from the whole list.
TEST_F(CheckpointTest, RivalDrawsAFreshPlatformOnEveryEntry) {
  std::set<GameObject*> seen;
  // With an even draw from three platforms, the chance that 60 entries miss one is about 3 *
  // (2/3)^60, below one in a billion.
  for (int i = 0; i < 60; ++i) {
    withPlatforms->OnTriggerEnter(collider(rival()));
    GameObject* target = rival().nearestPlatform.get();
    ASSERT_TRUE(target == platforms[0] || target == platforms[1] || target == platforms[2]);
    seen.insert(target);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(rival().lastCheckpoint.get(), &withPlatforms->gameObject());
}

TEST_F(CheckpointTest, UntaggedCollidersChangeNothing) {
  GameObject& crate = course.Box("Crate", {0, 1, 120}, {1, 1, 1});
  // A copy, since the comparison below needs the value from before the call.
  const Ref<GameObject> runnerRespawn = runner().lastCheckpoint;
  withPlatforms->OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_EQ(rival().nearestPlatform.get(), oldTarget);
  EXPECT_EQ(runner().lastCheckpoint, runnerRespawn);
}

// The volume reports a racer that runs into it.
TEST_F(CourseFixture, RunnerRunningThroughACheckpointTakesIt) {
  Floor();
  game::Checkpoint& checkpoint = game::SpawnCheckpoint(*scene, {0, 1, 5}, {12, 2, 1}, {});
  Begin();
  StartRace();
  Steps(75);
  // Being past z 6 shows that the runner went through the volume at z 5 and was not stopped by it.
  EXPECT_GT(runner().transform().position().z, 6.0f);
  EXPECT_EQ(runner().lastCheckpoint.get(), &checkpoint.gameObject());
}

}  // namespace
}  // namespace ll::test
