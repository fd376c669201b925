#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/FloatingJoystick.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/PlayerModel.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::PlayerModel;

// The command line and the balance report name players by these words; a word read back gives
// the same player, and a word for nobody gives none.
TEST(PlayerModelNamesTest, NamesReadBackAsTheirPlayerAndOtherWordsAsNone) {
  for (PlayerModel model : game::kPlayerModels) {
    EXPECT_EQ(game::PlayerModelNamed(game::PlayerModelName(model)), model) << game::PlayerModelName(model);
  }
  EXPECT_STREQ(game::PlayerModelName(PlayerModel::Idle), "idle");
  EXPECT_STREQ(game::PlayerModelName(PlayerModel::Casual), "casual");
  EXPECT_STREQ(game::PlayerModelName(PlayerModel::Expert), "expert");
  for (std::string_view unknown : {"", "nobody", "Expert", "casual ", "autopilot"}) {
    EXPECT_EQ(game::PlayerModelNamed(unknown), std::nullopt) << '"' << unknown << '"';
  }
}

class PlayerModelTest : public RaceFixture {
 protected:
  // The race on the course laid so far, with `model` at the stick.
  void BeginWith(PlayerModel model, Vector3 runnerStart = {0.0f, 0.8f, 0.0f}) {
    Begin({.runnerStart = runnerStart});
    game::SeatPlayer(model, *scene, runner());
    StartRace();
  }
  float x() { return runner().transform().position().x; }
  float stick() { return runner().joystick ? runner().joystick->Horizontal() : 0.0f; }

  // Started off-centre on a wide platform: the physics step in which the stick first leans toward
  // the middle and the one in which the runner has first moved sideways; -1 for one that never came.
  struct FirstMoves {
    int stick = -1;
    int sideways = -1;
  };
  FirstMoves FirstMovesToTheMiddle(PlayerModel model) {
    ResetScene();
    course.Platform(0, 0, -10, 200, 9);  // x -4.5..4.5
    BeginWith(model, {kOffCentre, 0.8f, 0.0f});
    FirstMoves first;
    for (int step = 1; step <= 60 && first.sideways < 0; ++step) {
      Steps(1);
      if (first.stick < 0 && stick() > 0.0f) first.stick = step;
      if (x() > kOffCentre + 0.01f) first.sideways = step;
    }
    return first;
  }

  static constexpr float kOffCentre = -3.0f;
};

// The casual player reacts a quarter of a second late: the stick and then the runner follow the
// course 12 or 13 physics steps (0.02 s each) after the expert's would have.
TEST_F(PlayerModelTest, TheCasualStickFollowsTheCourseAQuarterSecondAfterTheExperts) {
  const FirstMoves expert = FirstMovesToTheMiddle(PlayerModel::Expert);
  const FirstMoves casual = FirstMovesToTheMiddle(PlayerModel::Casual);
  ASSERT_GT(expert.stick, 0);
  ASSERT_GT(casual.stick, 0);
  ASSERT_GT(expert.sideways, 0);
  ASSERT_GT(casual.sideways, 0);
  EXPECT_LE(expert.stick, 2);  // the expert steers from the first plan on
  EXPECT_GE(casual.stick - expert.stick, 12);
  EXPECT_LE(casual.stick - expert.stick, 13);
  EXPECT_GE(casual.sideways - expert.sideways, 12);
  EXPECT_LE(casual.sideways - expert.sideways, 13);
}

// Both steer to the middle in the end; the casual settles near it, within its aim error. The
// platform stands away from the world's origin so that its middle is a new line to aim for.
TEST_F(PlayerModelTest, BothSteeringPlayersSettleAtTheMiddleTheCasualWithinItsAimError) {
  struct Case {
    PlayerModel model;
    float within;  // units from the middle
  };
  constexpr float kMiddle = 10.0f;
  const float slack = 0.3f;
  for (const Case& c :
       {Case{PlayerModel::Expert, slack}, Case{PlayerModel::Casual, game::PilotSkill::Casual().aimError + slack}}) {
    SCOPED_TRACE(game::PlayerModelName(c.model));
    ResetScene();
    course.Platform(kMiddle, 0, -10, 200, 9);
    BeginWith(c.model, {kMiddle + kOffCentre, 0.8f, 0.0f});
    Steps(150);
    EXPECT_NEAR(x(), kMiddle, c.within);
  }
}

// Nobody holds the idle player's stick: started off-centre, the runner runs straight ahead there.
TEST_F(PlayerModelTest, TheIdlePlayerNeverTouchesTheStick) {
  course.Platform(0, 0, -10, 200, 9);
  BeginWith(PlayerModel::Idle, {kOffCentre, 0.8f, 0.0f});
  EXPECT_EQ(scene->FindObjectOfType<game::Autopilot>(), nullptr);
  const float startZ = runner().transform().position().z;
  for (int step = 0; step < 150; ++step) {
    Steps(1);
    ASSERT_EQ(stick(), 0.0f) << "step " << step;
    ASSERT_FLOAT_EQ(x(), kOffCentre) << "step " << step;
  }
  EXPECT_GT(runner().transform().position().z, startZ + 5.0f);  // it did race
}

// A side booster beside the middle line is worth a detour to the expert only; one on the line
// boosts the casual player too, who keeps to its line rather than steering around it.
TEST_F(PlayerModelTest, OnlyTheExpertLeavesItsLineForASideBooster) {
  struct Case {
    const char* what;
    float boosterX;
    bool casualTakesIt;
  };
  const Case cases[] = {{"on the right", 3.5f, false}, {"on the left", -3.5f, false}, {"on the line", 0.0f, true}};
  for (const Case& c : cases) {
    for (PlayerModel model : {PlayerModel::Expert, PlayerModel::Casual}) {
      SCOPED_TRACE(std::string(c.what) + ", " + game::PlayerModelName(model));
      ResetScene();
      course.Platform(0, 0, -10, 60, 9);
      game::SpawnObstacle(*scene, game::Obstacles::ObstaclesTypes::SideBooster, {c.boosterX, 1.5f, 12.0f},
                          {2.0f, 3.0f, 4.0f});
      BeginWith(model);
      float widest = 0.0f;  // units from the middle line
      for (int guard = 0; runner().transform().position().z < 16.0f && guard < 1000; ++guard) {
        Steps(1);
        widest = std::max(widest, std::fabs(x()));
      }
      ASSERT_GE(runner().transform().position().z, 16.0f);  // past the strip
      const bool takesIt = model == PlayerModel::Expert || c.casualTakesIt;
      EXPECT_EQ(runner().moves.boosts > 0, takesIt) << "boosts " << runner().moves.boosts;
      if (!takesIt) {
        EXPECT_LT(widest, 1.0f);  // its line stayed in the middle, well clear of the strip
      }
    }
  }
}

}  // namespace
}  // namespace ll::test
