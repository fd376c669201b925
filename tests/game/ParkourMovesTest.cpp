/*
 * Starts the runner's and the rival's moves directly as coroutines, without input or obstacles,
 * and checks the push they give and how long their gates stay closed. A move does its first part
 * inside StartCoroutine, so velocity, flags and triggers can be read at once, before a physics
 * step lets gravity or the animator change them. Waiting then carries the coroutine on to the
 * point where it opens its gate.
 */
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::kRacerTuning;

class ParkourMovesTest : public RaceFixture {
 protected:
  // Two steps after the start let the runner settle on the floor, which gives it the upward
  // forceDirection the jump tests rely on.
  void SetUp() override {
    Floor();
    Begin({.rivalStarts = {{4, 0.8f, 0}}});
    StartRace();
    Steps(2);
  }
  // Game seconds as frames of one physics step each.
  void Wait(float seconds) { Steps(static_cast<int>(seconds / engine->time().fixedDeltaTime + 0.5f)); }
};

TEST_F(ParkourMovesTest, JumpPushesAlongTheForceDirectionAndReopensAfterATenth) {
  game::PlayerScript& r = runner();
  ASSERT_EQ(r.forceDirection, Vector3(0, 1, 0));
  r.StartCoroutine(r.Jump());
  EXPECT_FALSE(r.canJump);
  EXPECT_FALSE(r.grounded);
  EXPECT_NEAR(body(r).velocity().y, kRacerTuning.jumpStrength / kRacerTuning.mass, 1e-4f);
  EXPECT_TRUE(r.jumpPuff->isPlaying());
  // The two waits straddle the tenth of a second: closed at 0.08 s, open at 0.12 s.
  Wait(0.08f);
  EXPECT_FALSE(r.canJump);
  Wait(0.04f);
  EXPECT_TRUE(r.canJump);
}

TEST_F(ParkourMovesTest, MovesStartedWhileTheirGateIsClosedDoNothing) {
  struct Case {
    const char* what;
    Routine (game::PlayerScript::*first)();
    Routine (game::PlayerScript::*second)();
    float blockedFor;  // s the second move is refused
  };
  const Case cases[] = {
      {"jump after jump", &game::PlayerScript::Jump, &game::PlayerScript::Jump, 0.1f},
      {"jump after hurdle jump", &game::PlayerScript::JumpOverObstacles, &game::PlayerScript::Jump, 0.3f},
      {"jump after vault", &game::PlayerScript::Vault, &game::PlayerScript::Jump, 0.3f},
      {"hurdle after jump", &game::PlayerScript::Jump, &game::PlayerScript::JumpOverObstacles, 0.1f},
      {"slide after slide", &game::PlayerScript::PerformSlide, &game::PlayerScript::PerformSlide, 0.5f},
      {"vault after vault", &game::PlayerScript::Vault, &game::PlayerScript::Vault, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::PlayerScript& r = runner();
    // The previous round ended by starting a move, so its gate must run out first; the longest
    // here takes 0.5 s.
    Wait(1.0f);  // every gate open again
    r.StartCoroutine((r.*c.first)());
    const Vector3 afterFirst = body(r).velocity();
    // The first move's own triggers are cleared, so one found set afterwards can only come from
    // the second move.
    r.playerAnimator->ResetTrigger("Jump");
    r.playerAnimator->ResetTrigger("Slide");
    r.playerAnimator->ResetTrigger("Vault");
    r.StartCoroutine((r.*c.second)());
    EXPECT_EQ(body(r).velocity(), afterFirst);  // no second push
    EXPECT_FALSE(r.playerAnimator->GetBool("Jump") || r.playerAnimator->GetBool("Slide") ||
                 r.playerAnimator->GetBool("Vault"));
    // The second move is tried at half the blocked time and again a little past its end: for 0.3
    // s, at about 0.15 s and about 0.34 s.
    Wait(c.blockedFor * 0.5f);
    r.StartCoroutine((r.*c.second)());
    EXPECT_FALSE(r.playerAnimator->GetBool("Jump") || r.playerAnimator->GetBool("Slide") ||
                 r.playerAnimator->GetBool("Vault"));
    Wait(c.blockedFor * 0.5f + 0.04f);
    // Read right before the call with no step between, so gravity cannot pass for a new push.
    Vector3 before = body(r).velocity();
    r.StartCoroutine((r.*c.second)());
    const bool pushes = c.second != &game::PlayerScript::PerformSlide;
    if (pushes) {
      EXPECT_NE(body(r).velocity(), before);
    }
  }
}

TEST_F(ParkourMovesTest, BoostedJumpStrengthIsUsedUpByOneJump) {
  game::PlayerScript& r = runner();
  r.jumpStrength = r.defaultJumpStrength + 10;
  r.StartCoroutine(r.Jump());
  // Strength is compared with speed undivided, which holds only while the runner's mass is 1.
  EXPECT_NEAR(body(r).velocity().y, r.defaultJumpStrength + 10, 1e-3f);
  Wait(0.12f);
  EXPECT_FLOAT_EQ(r.jumpStrength, r.defaultJumpStrength);
}

TEST_F(ParkourMovesTest, VaultAddsItsPushToTheMotionItFinds) {
  game::PlayerScript& r = runner();
  body(r).setVelocity({0, 0, 2});
  r.StartCoroutine(r.Vault());
  EXPECT_NEAR(body(r).velocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(body(r).velocity().y, 3.0f / kRacerTuning.mass, 1e-4f);
  EXPECT_FALSE(r.canJump);
  EXPECT_FALSE(r.canVault);
}

TEST_F(ParkourMovesTest, PushWithoutDirectionMovesNothingButStillClosesTheGate) {
  ResetScene();
  Begin({.runnerStart = {0, 20, 0}});
  // Without gravity and with nothing to touch, the velocity can be compared with exact zero.
  body(runner()).useGravity = false;
  game::PlayerScript& r = runner();
  ASSERT_EQ(r.forceDirection, Vector3(0.0f));
  r.StartCoroutine(r.Jump());
  EXPECT_EQ(body(r).velocity(), Vector3(0.0f));
  EXPECT_FALSE(r.canJump);
  EXPECT_TRUE(r.playerAnimator->GetBool("Jump"));
}

TEST_F(ParkourMovesTest, LandingDustPlaysOncePerTouchdown) {
  game::PlayerScript& r = runner();
  Wait(1.0f);
  EXPECT_FALSE(r.canPuff);  // one puff played; waiting for take-off
  // Emptied after the first landing, so a particle counted later would have to come from a second
  // puff.
  r.landPuff->Clear();
  Wait(0.5f);
  EXPECT_EQ(r.landPuff->particleCount(), 0);  // standing still plays no more
}

TEST_F(ParkourMovesTest, RivalJumpWaitsAFifthAndOpensSteering) {
  game::Enemy& e = rival();
  e.canNavigate = false;
  e.StartCoroutine(e.Jump());
  EXPECT_TRUE(e.canNavigate);
  const Vector3 pushed = body(e).velocity();
  EXPECT_GT(pushed.y, 0.0f);
  // 0.14 s lies between the runner's 0.1 s and the rival's 0.2 s; the next wait brings it to 0.22
  // s.
  Wait(0.14f);
  const Vector3 midJump = body(e).velocity();
  e.StartCoroutine(e.Jump());
  EXPECT_EQ(body(e).velocity(), midJump);  // still closed: the rival waits 0.2 s, not 0.1 s
  Wait(0.08f);
  // Stopped first, so an upward speed can only come from the new jump.
  body(e).setVelocity({0, 0, 0});
  e.StartCoroutine(e.Jump());
  EXPECT_GT(body(e).velocity().y, 0.0f);
}

}  // namespace
}  // namespace ll::test
