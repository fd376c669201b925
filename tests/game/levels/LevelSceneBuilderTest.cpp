#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/course/Checkpoint.h"
#include "game/course/DistanceMeter.h"
#include "game/course/EdgeWall.h"
#include "game/course/EndFlag.h"
#include "game/course/Ground.h"
#include "game/course/Obstacles.h"
#include "game/course/TutorialLevels.h"
#include "game/levels/CoursePlanner.h"
#include "game/levels/LevelSceneBuilder.h"
#include "game/prefabs/RivalField.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class LevelSceneBuilderTest : public SceneFixture {
 protected:
  // A little of everything: two rivals, a gap, a wall run, a hurdle, a climb and two hints.
  static game::LevelDescription SmallCourse() {
    game::LevelDescription level;
    level.name = "Small";
    level.lightAmount = 0.7f;
    level.rivalNames = {"Ace", "Blaze"};
    // The planner writes into this same level, so the object returned after Finish() carries the
    // platforms, walls and checkpoints that the tests compare with the scene.
    game::CoursePlanner course(level);
    course.Start(2, 8.0f);
    course.Hint(0, 4.0f);
    course.Gap(3.0f);
    course.Checkpoint();
    course.WallRunGap(6.0f, 1.0f);
    course.Run(4.0f);
    course.Hurdle();
    course.Checkpoint();
    course.Hint(5, 4.0f);
    course.Climb(2.0f);
    course.Finish();
    return level;
  }
};

TEST_F(LevelSceneBuilderTest, EveryPieceOfTheCourseIsInTheScene) {
  const game::LevelDescription level = SmallCourse();
  const game::LevelObjects objects = game::BuildLevelScene(*scene, level);
  Frame();

  ASSERT_EQ(objects.platforms.size(), level.platforms.size());
  for (std::size_t i = 0; i < level.platforms.size(); ++i) {
    EXPECT_EQ(objects.platforms[i]->transform().position(), level.platforms[i].center);
  }
  EXPECT_EQ(scene->FindObjectsOfType<game::EdgeWall>().size(), level.edgeWalls.size());
  ASSERT_EQ(level.fallVolumes.size(), 1u);                         // beside the wall
  EXPECT_EQ(scene->FindObjectsOfType<game::Ground>().size(), 2u);  // and the ground under everything
  EXPECT_EQ(scene->FindObjectsOfType<game::TutorialLevels>().size(), 2u);
  const auto obstacles = scene->FindObjectsOfType<game::Obstacles>();
  ASSERT_EQ(obstacles.size(), 1u);
  EXPECT_EQ(obstacles[0]->obstaclesType, game::Obstacles::ObstaclesTypes::JumpOver);
  const auto flags = scene->FindObjectsOfType<game::EndFlag>();
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_TRUE(flags[0]->playerParent == objects.race.racers);
  EXPECT_FLOAT_EQ(objects.race.manager->lightAmount, 0.7f);
  EXPECT_EQ(objects.race.rivals.size(), 2u);
}

// Checkpoints offer rivals exactly the platforms the description lists, and racers start with the
// first checkpoint as their respawn point.
TEST_F(LevelSceneBuilderTest, CheckpointsHoldTheirPlatformsAndRacersStartAtTheFirst) {
  const game::LevelDescription level = SmallCourse();
  const game::LevelObjects objects = game::BuildLevelScene(*scene, level);
  Frame();
  ASSERT_EQ(objects.checkpoints.size(), level.checkpoints.size());
  for (std::size_t c = 0; c < level.checkpoints.size(); ++c) {
    const game::Checkpoint* checkpoint = objects.checkpoints[c]->GetComponent<game::Checkpoint>();
    ASSERT_NE(checkpoint, nullptr);
    ASSERT_EQ(checkpoint->correspondingPlatform.size(), level.checkpoints[c].platforms.size());
    for (std::size_t p = 0; p < checkpoint->correspondingPlatform.size(); ++p) {
      // The description names a checkpoint's platforms by their index in level.platforms. The same
      // index works on objects.platforms because both lists keep one order, which the test above
      // establishes.
      const int index = level.checkpoints[c].platforms[p];
      EXPECT_TRUE(checkpoint->correspondingPlatform[p] == objects.platforms[static_cast<std::size_t>(index)]);
    }
  }
  EXPECT_TRUE(objects.race.runner->lastCheckpoint == objects.checkpoints.front());
  for (const Ref<game::Enemy>& rival : objects.race.rivals) {
    EXPECT_TRUE(rival->lastCheckpoint == objects.checkpoints.front());
    EXPECT_TRUE(rival->nearestPlatform == objects.platforms.front());
    // Each rival's meter holds the full list of names, not just its own.
    EXPECT_EQ(rival->GetComponent<game::DistanceMeter>()->playerNames, level.rivalNames);
  }
}

// Every rival runs at the speed it was dealt from the signal on: nobody holds a rival at the line
// or slows one down, so the field's speeds alone decide how fast it goes. The speeds are the
// field's own: between its slowest and its fastest, each within its jitter.
TEST_F(LevelSceneBuilderTest, RivalsLeaveAtTheSignalAndKeepTheSpeedTheyAreDealt) {
  game::LevelDescription level = SmallCourse();
  level.rivalStarts = {{-1.2f, 0.8f, 4.8f}, {1.2f, 0.8f, 4.8f}, {-1.2f, 0.8f, 2.4f}, {1.2f, 0.8f, 2.4f}};
  game::RivalField field;
  field.fastestPace = 7.2f;
  field.slowestShare = 0.9f;
  field.paceJitter = 0.02f;
  const game::LevelObjects objects = game::BuildLevelScene(*scene, level, field);
  Simulate(0.5f);  // settled on the start platform
  std::vector<float> dealt, startZ;
  for (const Ref<game::Enemy>& rival : objects.race.rivals) {
    dealt.push_back(rival->forwardMoveSpeed);
    startZ.push_back(rival->transform().position().z);
    EXPECT_GE(rival->forwardMoveSpeed, field.fastestPace * field.slowestShare * (1.0f - field.paceJitter));
    EXPECT_LE(rival->forwardMoveSpeed, field.fastestPace * (1.0f + field.paceJitter));
  }
  ASSERT_EQ(dealt.size(), 4u);

  objects.race.manager->StartGame();
  constexpr float kRun = 0.4f;  // s: still on the start platform
  Simulate(kRun, 0.02f);
  for (std::size_t i = 0; i < dealt.size(); ++i) {
    const game::Enemy& rival = *objects.race.rivals[i];
    EXPECT_FLOAT_EQ(rival.forwardMoveSpeed, dealt[i]) << "rival " << i;
    EXPECT_NEAR(rival.transform().position().z - startZ[i], dealt[i] * kRun, 0.15f) << "rival " << i;
  }
}

// A damaged level file: one line in the log, nothing built, and the menu loads in its place.
TEST_F(LevelSceneBuilderTest, ADamagedFileSendsThePlayerBackToTheMenu) {
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "ledgeline-builder-assets";
  std::filesystem::create_directories(assets / "levels");
  // The text is 13 bytes long and ends inside a string, so the parser gives up at byte 14, one
  // past the end. The temporary stream closes at the end of this statement, which puts the bytes
  // on disk before the load.
  std::ofstream(assets / "levels" / "level05.json") << "{\"name\": \"Cut";
  setenv("LEDGELINE_ASSETS", assets.c_str(), 1);
  engine->sceneManager().SetProvider([](int index) -> SceneDefinition {
    if (index == 0) return {"Menu", [](Scene& menu) { menu.CreateGameObject("MainMenu"); }};
    // The index is captured by value because the builder may run after the provider has returned.
    return {"Level", [index](Scene& s) { game::BuildLevelSceneForIndex(s, index); }};
  });
  ASSERT_TRUE(engine->sceneManager().LoadNow(5));
  // The load itself succeeds and leaves an empty level scene; the menu only replaces it during the
  // frames that follow.
  EXPECT_EQ(engine->sceneManager().activeScene().objectCount(), 0u);
  Frames(2);
  // Undone ahead of the checks below, so that a failing one leaves neither the variable nor the
  // folder behind.
  unsetenv("LEDGELINE_ASSETS");
  std::filesystem::remove_all(assets);

  EXPECT_EQ(engine->sceneManager().activeScene().buildIndex(), 0);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[0].text, "Level file " + (assets / "levels" / "level05.json").string() +
                                     ": not readable JSON at byte 14; back to the main menu");
}

}  // namespace
}  // namespace ll::test
