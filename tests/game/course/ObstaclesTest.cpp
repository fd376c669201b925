/*
 * Checks what a racer gets from touching an obstacle: gains in speed, jump and animation playback,
 * the move it starts and, for the runner, sound, haptic pulse and effects. Two tables drive the
 * same contact for the runner and for a rival, as their gains and pause behaviour differ.
 * Obstacles are placed before the race begins, the racer's state is then set by hand, and most
 * contacts are direct OnTriggerEnter calls compared with values read just before. Other cases
 * cover thresholds, repeated contacts, foreign colliders, a contact made by the physics, and the
 * numbering of the kinds.
 */
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "game/course/Obstacles.h"
#include "game/prefabs/CoursePrefabs.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

using Kind = game::Obstacles::ObstaclesTypes;

// The move an obstacle starts, read off the animator trigger it fires.
enum class Move { None, Hurdle, Slide, Jump, Vault };

// Gives null for None. The helpers below loop over the four real moves, so that null does not
// reach an animator.
const char* TriggerOf(Move move) {
  switch (move) {
    case Move::Hurdle: return "JumpOverObstacles";
    case Move::Slide: return "Slide";
    case Move::Jump: return "Jump";
    case Move::Vault: return "Vault";
    case Move::None: break;
  }
  return nullptr;
}

// Has to run before the contact: a trigger still set from earlier would be counted as the
// obstacle's.
void ClearMoveTriggers(Animator& animator) {
  for (Move m : {Move::Hurdle, Move::Slide, Move::Jump, Move::Vault}) animator.ResetTrigger(TriggerOf(m));
}

// Checks all four triggers, so a second, unwanted move fails too; with None each of them has to be
// unset.
void ExpectOnlyMove(const Animator& animator, Move expected) {
  for (Move m : {Move::Hurdle, Move::Slide, Move::Jump, Move::Vault}) {
    EXPECT_EQ(animator.GetBool(TriggerOf(m)), m == expected) << TriggerOf(m);
  }
}

struct Gain {
  float forward, jump, playback;
};

struct RunnerCase {
  const char* name;
  Kind kind;
  float speedAboveDefault;  // units/s, the runner's speed before the contact
  bool grounded;
  bool paused;
  Gain gain;
  Move move;
};

// Default forward speed D; the gate asks for less than D + 4 before any increase.
const RunnerCase kRunnerCases[] = {
    {"HurdleAtStartSpeed", Kind::JumpOver, 0.0f, true, false, {0.7f, 0.5f, 0.06f}, Move::Hurdle},
    {"BarAtStartSpeed", Kind::GoUnder, 0.0f, true, false, {0.7f, 0.5f, 0.06f}, Move::Slide},
    {"SideBoosterStartsNoMove", Kind::SideBooster, 0.0f, true, false, {0.7f, 0.5f, 0.06f}, Move::None},
    {"VaultAtStartSpeed", Kind::Vaultable, 0.0f, true, false, {0.7f, 0.5f, 0.06f}, Move::Vault},
    {"BoosterGroundedSlow", Kind::Booster, 0.0f, true, false, {1.4f, 1.0f, 0.12f}, Move::Jump},
    {"BoosterGroundedJustBelowFastLine", Kind::Booster, 2.0f, true, false, {1.4f, 1.0f, 0.12f}, Move::Jump},
    {"BoosterGroundedFast", Kind::Booster, 2.5f, true, false, {3.7f, 5.5f, 0.18f}, Move::Jump},
    {"BoosterAirborne", Kind::Booster, 0.0f, false, false, {2.7f, 10.5f, 0.18f}, Move::Jump},
    {"BoosterJustUnderTheCapPassesIt", Kind::Booster, 3.9f, true, false, {3.7f, 5.5f, 0.18f}, Move::Jump},
    {"HurdleJustUnderTheCap", Kind::JumpOver, 3.9f, true, false, {0.7f, 0.5f, 0.06f}, Move::Hurdle},
    {"HurdleAtTheCap", Kind::JumpOver, 4.0f, true, false, {0, 0, 0}, Move::Hurdle},
    {"BoosterAboveTheCap", Kind::Booster, 5.0f, false, false, {0, 0, 0}, Move::Jump},
    {"PausedHurdle", Kind::JumpOver, 0.0f, true, true, {0, 0, 0}, Move::Hurdle},
    {"PausedBoosterAirborne", Kind::Booster, 0.0f, false, true, {0, 0, 0}, Move::Jump},
    {"PausedVault", Kind::Vaultable, 0.0f, true, true, {0, 0, 0}, Move::Vault},
    {"PausedSideBooster", Kind::SideBooster, 0.0f, true, true, {0, 0, 0}, Move::None},
};

class RunnerObstacleTest : public CourseFixture, public ::testing::WithParamInterface<RunnerCase> {
 protected:
  // The obstacle lies far ahead, so only the direct call reaches it.
  void SetUp() override {
    Floor();
    obstacle = &game::SpawnObstacle(*scene, GetParam().kind, {0, 1, 150}, {4, 2, 1});
    Begin();
    StartRace();
    Steps(2);
  }
  game::Obstacles* obstacle = nullptr;
};

// The table's numbers follow from two limits. Below default + 4 a gain is granted: a booster at +
// 3.9 adds 3.7 and ends at + 7.6, while a hurdle at exactly + 4.0 adds nothing. A grounded booster
// pays 1.4 at + 2.0 but 3.7 at + 2.5, so its fast line lies in between. A pause withholds the
// gains but not the runner's move.
TEST_P(RunnerObstacleTest, BonusMoveAndEffects) {
  const RunnerCase& c = GetParam();
  game::PlayerScript& r = runner();
  ASSERT_EQ(obstacle->player.get(), &r);
  r.forwardMoveSpeed = r.defaultForwardMoveSpeed + c.speedAboveDefault;
  r.grounded = c.grounded;
  race.manager->gamePaused = c.paused;
  // Switched off so that the contact has to turn it on. Rows at the default speed expect the trail
  // as well, which holds only while that default is at least 5.5, the threshold tested further
  // down.
  r.trailEffect->SetActive(false);
  ClearMoveTriggers(*r.playerAnimator);
  const float speed = r.forwardMoveSpeed, jump = r.jumpStrength, playback = r.playerAnimator->speed;
  const int lines = r.speedEffect->main().maxParticles;

  // No step runs between this call and the checks, so the differences are the handler's own work.
  obstacle->OnTriggerEnter(collider(r));

  EXPECT_NEAR(r.forwardMoveSpeed - speed, c.gain.forward, 1e-4f);
  EXPECT_NEAR(r.jumpStrength - jump, c.gain.jump, 1e-4f);
  EXPECT_NEAR(r.playerAnimator->speed - playback, c.gain.playback, 1e-4f);
  ExpectOnlyMove(*r.playerAnimator, c.move);
  // Sound, pulse and effects come whatever the gate says.
  EXPECT_TRUE(race.sound->audioSource[4]->isPlaying());
  EXPECT_EQ(haptics->pulses, std::vector<float>{0.05f});
  EXPECT_TRUE(r.speedEffect->isPlaying());
  EXPECT_TRUE(r.speedUpEffect->isPlaying());
  EXPECT_EQ(r.speedEffect->main().maxParticles, lines + 50);
  EXPECT_TRUE(r.trailEffect->activeSelf());
}

// GoogleTest builds the test names from the name field, so each row needs a unique one made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, RunnerObstacleTest, ::testing::ValuesIn(kRunnerCases),
                         [](const auto& param) { return std::string(param.param.name); });

class RunnerObstacleDetailTest : public CourseFixture {
 protected:
  void SetUp() override {
    Floor();
    // The order fixes the indices used below: 2 is the booster and 3 the side booster.
    for (Kind kind : {Kind::JumpOver, Kind::GoUnder, Kind::Booster, Kind::SideBooster, Kind::Vaultable}) {
      obstacles.push_back(&game::SpawnObstacle(*scene, kind, {0, 1, 150}, {4, 2, 1}));
    }
    Begin();
    StartRace();
    Steps(2);
  }
  std::vector<game::Obstacles*> obstacles;
};

// The trail's threshold is an absolute speed, read before the obstacle's own bonus.
TEST_F(RunnerObstacleDetailTest, TrailNeedsFiveAndAHalfBeforeTheBonus) {
  struct Case {
    float speed;
    bool trail;
  };
  // The side booster adds 0.7, which would lift 5.49 to 6.19 and 5.0 to 5.7. Both would then pass
  // 5.5, so these rows fail if the threshold is read after the bonus.
  for (const Case& c : {Case{5.49f, false}, Case{5.5f, true}, Case{5.0f, false}, Case{9.0f, true}}) {
    SCOPED_TRACE(c.speed);
    game::PlayerScript& r = runner();
    r.trailEffect->SetActive(false);
    r.forwardMoveSpeed = c.speed;
    obstacles[3]->OnTriggerEnter(collider(r));  // the side booster: no move to wait for
    EXPECT_EQ(r.trailEffect->activeSelf(), c.trail);
  }
}

TEST_F(RunnerObstacleDetailTest, SpeedLinesGrowByFiftyAtEveryKindUntilAReset) {
  game::PlayerScript& r = runner();
  // Starts the count from zero, so the five contacts must give 50, 100, 150, 200 and 250.
  r.ResetMovementValues();
  ASSERT_EQ(r.speedEffect->main().maxParticles, 0);
  int expected = 0;
  for (game::Obstacles* o : obstacles) {
    o->OnTriggerEnter(collider(r));
    expected += 50;
    EXPECT_EQ(r.speedEffect->main().maxParticles, expected) << static_cast<int>(o->obstaclesType);
  }
  EXPECT_EQ(haptics->pulses.size(), obstacles.size());
  r.ResetMovementValues();
  EXPECT_EQ(r.speedEffect->main().maxParticles, 0);
}

// However many boosters in a row, the runner stays under default + 7.7.
TEST_F(RunnerObstacleDetailTest, BoostersInARowStopAtTheCap) {
  game::PlayerScript& r = runner();
  // Grounded and from the default speed, the offsets above it run 1.4, 2.8 and 6.5: the third
  // contact is past the fast line, and at 6.5 the limit of 4 refuses more. The bound of 7.7 is
  // that limit plus the largest gain, 3.7.
  for (int i = 0; i < 12; ++i) {
    obstacles[2]->OnTriggerEnter(collider(r));
    r.grounded = true;
    r.canJump = true;  // as if the jump had landed
  }
  // Shows that the run did reach the limit; the upper bound alone would also hold for boosters
  // that add nothing.
  EXPECT_GE(r.forwardMoveSpeed, r.defaultForwardMoveSpeed + 4.0f);
  EXPECT_LT(r.forwardMoveSpeed, r.defaultForwardMoveSpeed + 7.7f);
}

TEST_F(RunnerObstacleDetailTest, OtherCollidersChangeNothing) {
  game::PlayerScript& r = runner();
  GameObject& crate = course.Box("Crate", {0, 1, 120}, {1, 1, 1});
  const float speed = r.forwardMoveSpeed;
  for (game::Obstacles* o : obstacles) o->OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_EQ(r.forwardMoveSpeed, speed);
  EXPECT_TRUE(haptics->pulses.empty());
  EXPECT_FALSE(race.sound->audioSource[4]->isPlaying());
}

// The volume is a trigger: the runner runs through it, takes the bonus and jumps off it.
TEST_F(CourseFixture, RunnerRunsThroughABoosterPad) {
  Floor();
  // The pad reaches from z = 5.5 to 6.5, so passing 7 later means the runner is through it.
  game::SpawnObstacle(*scene, Kind::Booster, {0, 0.5f, 6}, {4, 1, 1});
  Begin();
  StartRace();
  game::PlayerScript& r = runner();
  const float start = r.defaultForwardMoveSpeed;
  bool jumped = false;
  for (int i = 0; i < 100 && !jumped; ++i) {
    Steps(1);
    // Stops at the first step with a gain, so the 1.4 checked below is that of one contact on the
    // ground.
    jumped = r.forwardMoveSpeed > start;
  }
  ASSERT_TRUE(jumped);
  EXPECT_NEAR(r.forwardMoveSpeed, start + 1.4f, 1e-4f);
  EXPECT_GT(body(r).velocity().y, 0.0f);
  Steps(60);
  EXPECT_GT(r.transform().position().z, 7.0f);  // nothing solid in the way
}

struct RivalCase {
  const char* name;
  Kind kind;
  bool grounded;
  bool paused;
  Gain gain;
  Move move;
};

// A pause treats the kinds differently. Hurdle and bar lose their move, while vault and booster
// still start theirs. The booster pays 1.0 forward even then; the further 2.0, the 10 jump and the
// 0.1 playback of an airborne contact are withheld.
const RivalCase kRivalCases[] = {
    {"Hurdle", Kind::JumpOver, true, false, {0.5f, 0.5f, 0.04f}, Move::Hurdle},
    {"PausedHurdle", Kind::JumpOver, true, true, {0, 0, 0}, Move::None},
    {"Bar", Kind::GoUnder, true, false, {0.5f, 0.5f, 0.04f}, Move::Slide},
    {"PausedBar", Kind::GoUnder, true, true, {0, 0, 0}, Move::None},
    {"BoosterGrounded", Kind::Booster, true, false, {1.0f, 0, 0}, Move::Jump},
    {"BoosterAirborne", Kind::Booster, false, false, {3.0f, 10.0f, 0.1f}, Move::Jump},
    {"PausedBoosterAirborne", Kind::Booster, false, true, {1.0f, 0, 0}, Move::Jump},
    {"SideBooster", Kind::SideBooster, true, false, {0.5f, 0.5f, 0.04f}, Move::None},
    {"PausedSideBooster", Kind::SideBooster, true, true, {0, 0, 0}, Move::None},
    {"Vault", Kind::Vaultable, true, false, {0.5f, 0.5f, 0.04f}, Move::Vault},
    {"PausedVault", Kind::Vaultable, true, true, {0, 0, 0}, Move::Vault},
};

class RivalObstacleTest : public CourseFixture, public ::testing::WithParamInterface<RivalCase> {
 protected:
  void SetUp() override {
    Floor();
    obstacle = &game::SpawnObstacle(*scene, GetParam().kind, {0, 1, 150}, {4, 2, 1});
    Begin({.rivalStarts = {{3, 0.8f, 0}}});
    StartRace();
    Steps(2);
  }
  game::Obstacles* obstacle = nullptr;
};

// Rivals have no cap: a rival far above its start speed still gains.
TEST_P(RivalObstacleTest, BonusAndMove) {
  const RivalCase& c = GetParam();
  game::Enemy& e = rival();
  game::PlayerScript& r = runner();
  e.forwardMoveSpeed += 20.0f;
  e.grounded = c.grounded;
  race.manager->gamePaused = c.paused;
  ClearMoveTriggers(*e.playerAnimator);
  const float speed = e.forwardMoveSpeed, jump = e.jumpStrength, playback = e.playerAnimator->speed;
  const float runnerSpeed = r.forwardMoveSpeed;

  obstacle->OnTriggerEnter(collider(e));

  EXPECT_NEAR(e.forwardMoveSpeed - speed, c.gain.forward, 1e-4f);
  EXPECT_NEAR(e.jumpStrength - jump, c.gain.jump, 1e-4f);
  EXPECT_NEAR(e.playerAnimator->speed - playback, c.gain.playback, 1e-4f);
  ExpectOnlyMove(*e.playerAnimator, c.move);
  // The runner's sound, pulse and bonus belong to the runner alone.
  EXPECT_EQ(r.forwardMoveSpeed, runnerSpeed);
  EXPECT_TRUE(haptics->pulses.empty());
  EXPECT_FALSE(race.sound->audioSource[4]->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Table, RivalObstacleTest, ::testing::ValuesIn(kRivalCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The numbers are written out, so reordering the kinds fails here instead of silently changing
// which obstacle a number gives. The two numbers tried outside 0 to 4 give no kind.
TEST(ObstaclesTypesTest, LevelNumbersNameTheKinds) {
  EXPECT_EQ(game::Obstacles::TypeFromNumber(0), Kind::JumpOver);
  EXPECT_EQ(game::Obstacles::TypeFromNumber(1), Kind::GoUnder);
  EXPECT_EQ(game::Obstacles::TypeFromNumber(2), Kind::Booster);
  EXPECT_EQ(game::Obstacles::TypeFromNumber(3), Kind::SideBooster);
  EXPECT_EQ(game::Obstacles::TypeFromNumber(4), Kind::Vaultable);
  EXPECT_FALSE(game::Obstacles::TypeFromNumber(5).has_value());
  EXPECT_FALSE(game::Obstacles::TypeFromNumber(-1).has_value());
}

}  // namespace
}  // namespace ll::test
