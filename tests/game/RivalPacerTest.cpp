#include "game/levels/CoursePlanner.h"
#include "game/levels/LevelSceneBuilder.h"
#include "game/prefabs/RivalField.h"
#include "game/rivals/RivalPacer.h"
#include "tests/game/RaceFixture.h"

#include <algorithm>
#include <vector>

namespace ll::test {
namespace {

// One rival on a long floor beside a runner, with a pacer of the given settings.
class RivalPacerTest : public RaceFixture {
 protected:
  game::RivalPacer& PacedRival(float runnerZ, float rivalZ, float startDelay, float mostEasing) {
    Floor(400.0f);
    Begin({.runnerStart = {-2.0f, 0.8f, runnerZ}, .rivalStarts = {{2.0f, 0.8f, rivalZ}}});
    game::RivalPacer& pacer = rival().gameObject().AddComponent<game::RivalPacer>();
    pacer.rival = rival();
    pacer.runner = runner();
    pacer.startDelay = startDelay;
    pacer.mostEasing = mostEasing;
    return pacer;
  }
  float z(Component& racer) { return racer.transform().position().z; }
};

// A rival leaves the line a moment after the signal, standing still until then.
TEST_F(RivalPacerTest, ARivalWaitsOutItsStartDelay) {
  PacedRival(0.0f, 0.0f, 0.3f, 0.0f);
  runner().canMove = false;  // the runner stays put: only the rival's start matters
  StartRace();
  const float start = z(rival());
  Steps(13);  // 0.26 s
  EXPECT_FLOAT_EQ(z(rival()), start);
  EXPECT_FALSE(rival().canMove);
  Steps(10);
  EXPECT_TRUE(rival().canMove);
  EXPECT_GT(z(rival()), start + 0.2f);
}

// Leaders give up speed the further they lead, up to the most easing and never more; a rival
// level with or behind the runner runs at its own speed, never faster.
TEST_F(RivalPacerTest, OnlyALeaderEasesOffAndNeverBeyondTheMost) {
  struct Case {
    const char* what;
    float rivalLead;  // units ahead of the runner
    float easing;     // share of its speed it should give up
  };
  const Case cases[] = {{"behind", -10.0f, 0.0f},
                        {"level", 0.0f, 0.0f},
                        {"just ahead", 3.0f, 0.0f},
                        {"well ahead", 9.0f, 0.075f},
                        {"far ahead", 40.0f, 0.15f}};
  for (const Case& c : cases) {
    ResetScene();
    game::RivalPacer& pacer = PacedRival(0.0f, c.rivalLead, 0.0f, 0.15f);
    pacer.easeFrom = 3.0f;
    pacer.easeFull = 15.0f;
    runner().canMove = false;
    StartRace();
    Steps(2);  // past the start
    const float speed = rival().forwardMoveSpeed;
    const float before = z(rival());
    EXPECT_NEAR(pacer.Easing(), c.easing, 0.01f) << c.what;
    Steps(10);
    const float ran = (z(rival()) - before) / (10 * engine->time().fixedDeltaTime);
    EXPECT_NEAR(ran, speed * (1.0f - c.easing), 0.1f) << c.what;
    EXPECT_LE(ran, speed + 1e-3f) << c.what;
  }
}

// Each race deals the field's speeds out afresh: the fastest at the field's pace, the slowest at
// its share, the same for the same seed and differently placed for another.
TEST(RivalFieldTest, EveryRaceDealsTheFieldsSpeedsOutToTheStartPlaces) {
  game::LevelDescription level;
  game::CoursePlanner course(level);
  course.Start(4, 10.0f);
  course.Run(20.0f);
  course.Finish();
  const game::RivalField field{.fastestPace = 7.0f, .slowestShare = 0.9f};
  auto speedsFor = [&](std::uint64_t seed) {
    Engine engine({.randomSeed = seed});
    Scene& scene = engine.sceneManager().ResetToEmptyScene("field");
    const game::LevelObjects objects = game::BuildLevelScene(scene, level, field);
    std::vector<float> speeds;
    for (const Ref<game::Enemy>& rival : objects.race.rivals) speeds.push_back(rival->forwardMoveSpeed);
    return speeds;
  };
  const std::vector<float> one = speedsFor(1), again = speedsFor(1);
  EXPECT_EQ(one, again);
  std::vector<float> sorted = one;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_FLOAT_EQ(sorted.back(), 7.0f);
  EXPECT_FLOAT_EQ(sorted.front(), 6.3f);
  bool dealtOtherwise = false;
  for (std::uint64_t seed = 2; seed < 10 && !dealtOtherwise; ++seed) dealtOtherwise = speedsFor(seed) != one;
  EXPECT_TRUE(dealtOtherwise);
}

}  // namespace
}  // namespace ll::test
