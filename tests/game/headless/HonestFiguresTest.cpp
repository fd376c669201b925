#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/headless/HeadlessRace.h"
#include "game/headless/RaceObserver.h"
#include "game/prefabs/RacerTuning.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::kRacerTuning;

class HonestFiguresTest : public RaceFixture {};

// A runner dropped in the air beside a wall: a side wall makes one wall run, the side of a
// platform it falls past makes none, though the side rays meet both.
TEST_F(HonestFiguresTest, OnlyASideWallMakesAWallRun) {
  struct Case {
    const char* name;
    const char* piece;
    int wallRuns;
  };
  const Case cases[] = {{"side wall", "SideWall", 1}, {"platform's side", "Platform", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScene();
    const float thickness = 0.2f, x = kRacerTuning.capsuleRadius + 0.3f;
    course.Box(c.piece, {x, 4.0f, 25.0f}, {thickness, 12.0f, 60.0f});
    Begin({.runnerStart = {0.0f, 5.0f, 0.0f}});
    StartRace();
    Steps(15);
    ASSERT_TRUE(runner().onRightWall);
    EXPECT_EQ(runner().moves.wallRuns, c.wallRuns);
  }
}

// Racers moved by hand along the course frame by frame: what the observer counts as a pass.
class OvertakeCountTest : public RaceFixture {
 protected:
  static constexpr float kFrame = 0.02f;  // s
  static constexpr float kCheckpointZ = 10.0f, kEdgeZ = 20.0f, kTop = 1.0f;

  // A racer running at `speed` from the checkpoint to the edge, falling past it and put back at
  // the checkpoint when it meets the ground below, over and over.
  struct Runner {
    game::Racer* racer;
    float speed, z, y = kTop;
    void Step() {
      z += speed * kFrame;
      racer->grounded = z < kEdgeZ;
      if (!racer->grounded) y -= 10.0f * kFrame;
      if (y < kTop - 8.0f) {  // the ground below: back at the checkpoint
        ++racer->moves.falls;
        z = kCheckpointZ, y = kTop;
        racer->grounded = true;
      }
      racer->transform().setPosition({0.0f, y, z});
    }
  };

  void BeginWithARival() { Begin({.rivalStarts = {{2.0f, 0.8f, 0.0f}}}); }

  int Overtakes(float runnerSpeed, float runnerStart, float rivalSpeed, float rivalStart, float seconds) {
    BeginWithARival();
    game::RaceObserver observer(runner(), {&rival()});
    GameObject& checkpoint = scene->CreateGameObject("Checkpoint");
    runner().lastCheckpoint = &checkpoint;  // past the first checkpoint: passes count from here
    Runner racers[] = {{&runner(), runnerSpeed, runnerStart}, {&rival(), rivalSpeed, rivalStart}};
    for (float t = kFrame; t <= seconds; t += kFrame) {
      for (Runner& r : racers) r.Step();
      observer.AfterFrame(t);
    }
    return observer.overtakes();
  }
};

TEST_F(OvertakeCountTest, FallsAndRespawnsReorderTheRacersWithoutAPass) {
  // Same speed, the runner ahead: only the falls put one behind the other.
  EXPECT_EQ(Overtakes(7.0f, 13.0f, 7.0f, 10.0f, 30.0f), 0);
}

TEST_F(OvertakeCountTest, APassOnTheCourseCounts) {
  // The runner catches the rival long before the edge; nobody falls in the time raced.
  BeginWithARival();
  game::RaceObserver observer(runner(), {&rival()});
  GameObject& checkpoint = scene->CreateGameObject("Checkpoint");
  runner().lastCheckpoint = &checkpoint;
  for (float t = kFrame; t <= 3.0f; t += kFrame) {
    runner().grounded = rival().grounded = true;
    runner().transform().setPosition({0.0f, kTop, 8.0f * t});
    rival().transform().setPosition({0.0f, kTop, 5.0f + 5.0f * t});
    observer.AfterFrame(t);
  }
  EXPECT_EQ(observer.overtakes(), 1);
}

class HonestRaceTest : public ::testing::Test {
 protected:
  HonestRaceTest() { Log::SetConsoleEnabled(false); }
  ~HonestRaceTest() override { Log::SetConsoleEnabled(true); }
};

// Level 2's idle runner falls past platforms' sides again and again; it meets no side wall.
TEST_F(HonestRaceTest, AnIdleRunnerOnLevelTwoMakesNoWallRun) {
  const game::HeadlessRaceResult r =
      game::PlayHeadlessRace({.level = 2, .seed = 1, .player = game::PlayerModel::Idle, .followEndWindow = false});
  ASSERT_TRUE(r.loaded);
  EXPECT_GT(r.runnerMoves.falls, 0);
  EXPECT_EQ(r.runnerMoves.wallRuns, 0);
}

TEST(RaceResultLineTest, ARaceNobodyFinishedSaysSo) {
  struct Case {
    const char* name;
    bool finished;
    int rivalsFinished;
    bool saysNobody;
  };
  const Case cases[] = {{"runner in", true, 0, false}, {"a rival in", false, 1, false}, {"nobody in", false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::HeadlessRaceResult r;
    r.loaded = true, r.finished = c.finished, r.place = c.finished ? 1 : 0, r.rivals = 3;
    r.rivalsFinished = c.rivalsFinished;
    const std::string line = game::FormatRaceResult(5, r);
    EXPECT_EQ(line.ends_with(" nobody_finished"), c.saysNobody) << line;
  }
}

}  // namespace
}  // namespace ll::test
