#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/autopilot/Autopilot.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

class NoviceTest : public RaceFixture {
 protected:
  game::Autopilot& Seat(game::PilotSkill skill = game::PilotSkill::Novice()) {
    return game::Autopilot::TakeOver(*scene, runner(), skill);
  }
  // A fresh engine whose random choices start from `seed`, with an empty scene.
  void NewEngine(std::uint64_t seed) {
    race = {};
    engine.reset();  // first: the engine made last is the current one
    engine = std::make_unique<Engine>(EngineSettings{.randomSeed = seed});
    scene = &engine->sceneManager().ResetToEmptyScene("test");
    course = game::CourseBuilder(*scene);
  }
  // The lines a novice plans on a wide floor from off its middle, in an engine seeded `seed`.
  std::vector<float> LinesPlanned(std::uint64_t seed) {
    NewEngine(seed);
    course.Platform(0, 0, -10, 200, 9);
    Begin({.runnerStart = {-3.0f, 0.8f, 0.0f}});
    game::Autopilot& novice = Seat();
    StartRace();
    std::vector<float> lines;
    for (int i = 0; i < 60; ++i) {
      Steps(5);
      lines.push_back(novice.targetX());
    }
    return lines;
  }
  float x() { return runner().transform().position().x; }
};

// The same seed misjudges the same way; another seed misjudges otherwise.
TEST_F(NoviceTest, MisjudgesTheSameWayForTheSameSeed) {
  const std::vector<float> a = LinesPlanned(11), b = LinesPlanned(11), c = LinesPlanned(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// The novice draws from a generator of its own: after it has played, the game's sequence is where
// it would be had nobody played (the casual player draws its aim from the game's sequence).
TEST_F(NoviceTest, LeavesTheGamesRandomSequenceAlone) {
  struct Case {
    const char* who;
    bool seated;
    game::PilotSkill skill;
    bool sequenceKept;
  };
  const Case cases[] = {{"nobody", false, {}, true},
                        {"novice", true, game::PilotSkill::Novice(), true},
                        {"casual", true, game::PilotSkill::Casual(), false}};
  std::uint32_t untouched = 0;
  for (const Case& c : cases) {
    NewEngine(3);
    course.Platform(0, 0, -10, 200, 9);
    Begin({.runnerStart = {-3.0f, 0.8f, 0.0f}});
    if (c.seated) Seat(c.skill);
    StartRace();
    Steps(150);
    const std::uint32_t next = Random::NextU32();
    if (!c.seated) untouched = next;
    EXPECT_EQ(next == untouched, c.sequenceKept) << c.who;
  }
}

// It plans from what the follow camera shows: nothing behind the camera, nothing past its sight.
TEST_F(NoviceTest, SeesOnlyWhatTheCameraShowsWithinItsSight) {
  Floor();
  Begin();
  const game::Autopilot& novice = Seat();
  Steps(5);
  const float sight = game::PilotSkill::Novice().sightDistance;
  struct Case {
    const char* what;
    Vector3 point;
    bool seen;
  };
  const Case cases[] = {
      {"the floor just ahead", {0.0f, 0.0f, 4.0f}, true},       {"the floor further ahead", {0.0f, 0.0f, 6.0f}, true},
      {"beside the runner, in view", {2.0f, 0.0f, 3.0f}, true}, {"behind the camera", {0.0f, 0.0f, -12.0f}, false},
      {"far off to the side", {40.0f, 0.0f, 6.0f}, false},      {"past its sight", {0.0f, 0.0f, sight + 5.0f}, false}};
  for (const Case& c : cases) EXPECT_EQ(novice.Sees(c.point), c.seen) << c.what;
}

// A course change reaches the stick 0.35 s after it is seen, not before.
TEST_F(NoviceTest, TheStickFollowsAChangeOfLineLate) {
  course.Platform(0, 0, -10, 200, 9);
  Begin({.runnerStart = {-3.0f, 0.8f, 0.0f}});
  Seat();
  StartRace();
  const float step = engine->time().fixedDeltaTime;
  const int beforeDue = static_cast<int>(0.3f / step), afterDue = static_cast<int>(0.42f / step);
  Steps(beforeDue);
  EXPECT_EQ(runner().joystick->Horizontal(), 0.0f) << "the stick moved before the novice could react";
  Steps(afterDue - beforeDue);
  EXPECT_GT(runner().joystick->Horizontal(), 0.0f) << "the stick never followed the line to the middle";
}

// A rival running just ahead on the novice's line is passed beside it, not run into; the expert,
// who never looks at rivals, keeps its line.
TEST_F(NoviceTest, SteersAroundARivalInItsWay) {
  struct Case {
    const char* who;
    game::PilotSkill skill;
    bool passesBeside;
  };
  const Case cases[] = {{"novice", game::PilotSkill::Novice(), true}, {"expert", game::PilotSkill::Expert(), false}};
  for (const Case& c : cases) {
    ResetScene();
    course.Platform(0, 0, -10, 200, 9);
    Begin({.rivalStarts = {{0.0f, 0.8f, 1.8f}}});
    Seat(c.skill);
    StartRace();
    Steps(75);
    const float apart = std::fabs(x() - rival().transform().position().x);
    EXPECT_EQ(apart > 0.6f, c.passesBeside) << c.who << ": " << apart << " units apart";
  }
}

}  // namespace
}  // namespace ll::test
