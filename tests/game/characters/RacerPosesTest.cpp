/*
 * Puts one character model through the racer's moves by setting animator parameters, lets frames
 * pass and measures where the bones end up. A table pairs each move with its inputs, a playing
 * time, the state expected after it and the bone checks that tell it apart; the other tests look
 * at how moves follow each other and at the pose of a stopped figure. The checks lean on the hip
 * and head positions stored before any move, and a move is entered from Running(), since the
 * inputs only make sense from a grounded run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/characters/CharacterFigure.h"
#include "game/characters/CharacterRoster.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

constexpr float kRacePlayback = 1.2f;  // the race manager's playback speed of every racer

// A character model with the racer controller, posed in every drawn frame. Bones are read in the
// model's own units and frame: x its right, y up, z ahead. Public, for the move table's checks.
class RacerPosesTest : public SceneFixture {
 public:
  RacerPosesTest() {
    engine->SetRenderCallback([] {});
    model = &scene->Instantiate(game::CharacterModels()[0]);
    animator = model->GetComponent<Animator>();
    animator->speed = kRacePlayback;
    // The rest positions are read after one frame with no parameter set, so the later "higher
    // than" and "lower than" checks compare against the figure as the animator first shows it.
    Frame();
    restHips = At("Hips");
    restHead = At("Head");
  }

  // The joint has to exist under exactly this name, as the found pointer is dereferenced at once.
  Transform& Bone(const char* joint) const { return *model->transform().Find(joint); }
  // A joint, or "FootL"/"FootR": the shoe below that side's knee.
  Vector3 At(const char* joint) const {
    const std::string name(joint);
    // The side letter is carried over: "FootL" gives "Knee" + "L", and the shoe is then looked up
    // under KneeL. The world position is taken back into the model's space, so the limits hold
    // wherever the model stands or faces.
    const Transform* bone =
        name.rfind("Foot", 0) == 0 ? Bone(("Knee" + name.substr(4)).c_str()).Find("Shoe") : &Bone(joint);
    return model->transform().InverseTransformPoint(bone->position());
  }
  // Degrees the spine leans over toward the model's left (-x); negative toward its right.
  float SpineLeanToLeft() const {
    // The spine's up axis in the model's frame gives the lean: (-0.5, 0.87, 0) reads about 30
    // degrees to the left, and an upright spine reads 0.
    const Vector3 up = glm::inverse(model->transform().rotation()) * Bone("Spine").up();
    return glm::degrees(std::atan2(-up.x, up.y));
  }
  // Degrees the spine leans forward; negative back.
  float SpineLeanForward() const {
    const Vector3 up = glm::inverse(model->transform().rotation()) * Bone("Spine").up();
    return glm::degrees(std::atan2(up.z, up.y));
  }
  // Counts 60 frames to the second and rounds to whole frames, so 0.35 s is 21 frames and 0.05 s
  // is 3.
  void Play(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
  // Running on the ground, as every move starts.
  void Running() {
    // Both flags stay set afterwards. A move that leaves the ground has to clear Grounded itself,
    // and CanRun is what lets a landing go back to running.
    animator->SetBool("CanRun", true);
    animator->SetBool("Grounded", true);
    Play(0.5f);
  }

  GameObject* model = nullptr;
  Animator* animator = nullptr;
  Vector3 restHips{0.0f}, restHead{0.0f};
};

// One row of the move table. The start function gets the fixture as well as the animator because a
// landing has to play some airtime before it can touch down.
struct MoveCase {
  const char* move;
  std::function<void(RacerPosesTest&, Animator&)> start;  // from a run, into the move
  float seconds;                                          // of play before the figure is looked at
  const char* state;
  std::function<void(const RacerPosesTest&)> reads;  // the bones that make the move read
};

// Shared by jump and fall. The limits come from the rest pose, not from the current hips and head,
// so shifting the whole body cannot hide legs that are not tucked up.
void Airborne(const RacerPosesTest& f) {
  for (const char* knee : {"KneeL", "KneeR"}) EXPECT_GT(f.At(knee).y, f.restHips.y) << knee << " tucked up";
  for (const char* hand : {"HandL", "HandR"}) {
    EXPECT_GT(f.At(hand).z, f.restHips.z + 0.5f) << hand << " reaching forward";
    EXPECT_GT(f.At(hand).y, f.restHead.y) << hand << " reaching up";
  }
}

// A side of -1 means left and 1 means right. The sign is turned so that a lean to the wanted side
// counts as positive: 20 degrees to the right reads -20, and with side 1 gives 20, which passes.
void LeansToward(const RacerPosesTest& f, float side) { EXPECT_GE(-side * f.SpineLeanToLeft(), 15.0f); }

const MoveCase kMoves[] = {
    {"jump",
     [](RacerPosesTest&, Animator& a) {
       a.SetBool("Grounded", false);
       a.SetTrigger("Jump");
     },
     0.35f, "Jump", Airborne},
    {"fall", [](RacerPosesTest&, Animator& a) { a.SetBool("Grounded", false); }, 0.6f, "Fall", Airborne},
    {"wall run on the left",
     [](RacerPosesTest&, Animator& a) {
       // Clearing Grounded alone leads to Fall, as the row above shows; the wall flag set before
       // the same frame is what makes it a wall run.
       a.SetBool("Grounded", false);
       a.SetBool("LeftWall", true);
     },
     0.3f, "WallRunLeft", [](const RacerPosesTest& f) { LeansToward(f, -1.0f); }},
    {"wall run on the right",
     [](RacerPosesTest&, Animator& a) {
       a.SetBool("Grounded", false);
       a.SetBool("RightWall", true);
     },
     0.3f, "WallRunRight", [](const RacerPosesTest& f) { LeansToward(f, 1.0f); }},
    {"climb",
     [](RacerPosesTest&, Animator& a) {
       a.SetBool("Grounded", false);
       a.SetBool("FrontWall", true);
     },
     0.3f, "Climb",
     [](const RacerPosesTest& f) {
       // The hands must clear the head joint by 0.8, not merely reach its height.
       const float headTop = f.At("Head").y + 0.8f;
       EXPECT_GT(f.At("HandL").y, headTop);
       EXPECT_GT(f.At("HandR").y, headTop);
       // The absolute difference accepts either knee as the raised one.
       EXPECT_GE(std::abs(f.At("KneeL").y - f.At("KneeR").y), 0.4f) << "one knee drawn up, the other leg pushing";
     }},
    {"vault", [](RacerPosesTest&, Animator& a) { a.SetTrigger("Vault"); }, 0.25f, "Vault",
     [](const RacerPosesTest& f) {
       // The vault is measured from the hips as they are in the pose, since the hand and feet only
       // read in relation to the body above them.
       const Vector3 hips = f.At("Hips");
       EXPECT_LT(f.At("HandL").y, hips.y - 0.4f) << "the hand planted down";
       EXPECT_LT(f.At("HandL").x, hips.x) << "beside the body, on its left";
       for (const char* foot : {"FootL", "FootR"}) EXPECT_GT(f.At(foot).x, hips.x + 0.5f) << foot << " swung out right";
       EXPECT_GT(f.At("HandR").y, f.At("Head").y) << "the free arm up for balance";
     }},
    {"slide", [](RacerPosesTest&, Animator& a) { a.SetTrigger("Slide"); }, 0.2f, "Slide",
     [](const RacerPosesTest& f) {
       EXPECT_LT(f.At("Hips").y, f.restHips.y - 1.0f) << "down on the hips";
       EXPECT_GT(f.At("KneeL").z, f.At("Hips").z + 0.8f) << "the left leg out in front";
       EXPECT_LT(f.At("KneeR").z, f.At("KneeL").z - 0.5f) << "the right leg folded under";
       // Leaning back is negative here, so -25 passes and -10 does not.
       EXPECT_LE(f.SpineLeanForward(), -20.0f) << "the torso back";
     }},
    {"landing",
     [](RacerPosesTest& f, Animator& a) {
       // The figure has to be falling first: without these 30 frames in the air, setting Grounded
       // again would change nothing and no landing would start.
       a.SetBool("Grounded", false);
       f.Play(0.5f);
       a.SetBool("Grounded", true);
     },
     0.05f, "Land",
     [](const RacerPosesTest& f) {
       EXPECT_LT(f.At("Hips").y, f.restHips.y - 0.5f) << "crouched";
       for (const char* knee : {"KneeL", "KneeR"}) EXPECT_GT(f.At(knee).z, f.At("Hips").z + 0.5f) << knee << " bent";
     }},
    {"the winner",
     [](RacerPosesTest&, Animator& a) {
       // Won must be in place by the frame that sees Finished, because Finished alone leads to
       // Defeat, as the next row shows.
       a.SetBool("Won", true);
       a.SetBool("Finished", true);
     },
     0.5f, "Victory",
     [](const RacerPosesTest& f) {
       for (const char* hand : {"HandL", "HandR"}) EXPECT_GT(f.At(hand).y, f.At("Head").y + 0.8f) << hand << " up";
       EXPECT_GT(f.At("HandR").x - f.At("HandL").x, 2.0f) << "arms spread in a V";
     }},
    {"the others", [](RacerPosesTest&, Animator& a) { a.SetBool("Finished", true); }, 0.5f, "Defeat",
     [](const RacerPosesTest& f) {
       EXPECT_LT(f.At("Head").y, f.restHead.y - 0.5f) << "bent over";
       EXPECT_LT(glm::distance(f.At("HandL"), f.At("KneeL")), 0.8f) << "hands on the knees";
       EXPECT_LT(glm::distance(f.At("HandR"), f.At("KneeR")), 0.8f) << "hands on the knees";
     }},
};

TEST_F(RacerPosesTest, EveryMoveShowsTheBonesThatMakeItRead) {
  for (const MoveCase& c : kMoves) {
    SCOPED_TRACE(c.move);
    // Running() sets two flags but clears none, so the rows rely on this to drop what the previous
    // one left behind, such as LeftWall or Finished.
    animator->setRuntimeAnimatorController(animator->runtimeAnimatorController());  // afresh from Idle
    Running();
    c.start(*this, *animator);
    Play(c.seconds);
    // Bone checks mean nothing in the wrong state, so a mismatch ends the whole test here,
    // including the rows still to come.
    ASSERT_TRUE(animator->IsInState(c.state)) << animator->currentStateName();
    c.reads(*this);
  }
}

TEST_F(RacerPosesTest, AWallRunKeepsRunningWhileItLeans) {
  Running();
  animator->SetBool("Grounded", false);
  animator->SetBool("LeftWall", true);
  Play(0.2f);
  // The clip lasts 0.6 s at normal speed, so at 1.2 times the speed one loop takes 0.5 s.
  const float stride = 0.6f / kRacePlayback;  // s, one loop of the clip
  float leftFootAhead = 0.0f;
  // Looks at the legs four times over about one loop; a quarter is 7.5 frames, rounded to 8.
  // Samples 0 and 2 lie about half a loop apart, where the other leg should lead, so their knee
  // offsets have opposite signs and a negative product.
  for (int quarter = 0; quarter < 4; ++quarter) {
    Play(stride * 0.25f);
    ASSERT_TRUE(animator->IsInState("WallRunLeft"));
    EXPECT_GE(SpineLeanToLeft(), 15.0f);
    const float ahead = Bone("KneeL").position().z - Bone("KneeR").position().z;
    if (quarter == 0) leftFootAhead = ahead;
    if (quarter == 2) {
      EXPECT_LT(ahead * leftFootAhead, 0.0f) << "the legs swap over half a stride";
    }
  }
}

TEST_F(RacerPosesTest, ALandingCrouchesBrieflyAndRunsOn) {
  Running();
  animator->SetBool("Grounded", false);
  Play(0.5f);
  animator->SetBool("Grounded", true);
  // A single grounded frame must be enough to enter Land; 0.4 s later the crouch has to be over.
  Frame();
  EXPECT_TRUE(animator->IsInState("Land"));
  Play(0.4f);
  EXPECT_TRUE(animator->IsInState("Run")) << animator->currentStateName();
}

// A racer caught in the air at the finish stays in its airborne pose; the others stand there.
TEST_F(RacerPosesTest, TheFinishPoseWaitsForTheGroundAndEndsEveryMove) {
  Running();
  animator->SetBool("Grounded", false);
  animator->SetBool("Finished", true);
  Play(0.3f);
  EXPECT_TRUE(animator->IsInState("Fall")) << animator->currentStateName();
  animator->SetBool("Grounded", true);
  Frame();
  EXPECT_TRUE(animator->IsInState("Defeat")) << animator->currentStateName();
  // Both inputs would start a move from a run. Here they must not pull the figure out of its
  // finish pose.
  animator->SetTrigger("Jump");
  animator->SetBool("FrontWall", true);
  Play(0.3f);
  EXPECT_TRUE(animator->IsInState("Defeat")) << animator->currentStateName();
}

// Where the animator stops it shows its state's key pose, never a frame between two keys or a
// blend between two states.
TEST_F(RacerPosesTest, AStoppedFigureStandsInItsStatesKeyPose) {
  const auto clips = game::CharacterFigureClips();
  Running();
  animator->SetBool("Grounded", false);
  animator->SetTrigger("Jump");
  // Just one frame, so the blend from the run into the jump is still under way when the animator
  // is stopped below.
  Frame();
  ASSERT_TRUE(animator->isInTransition());
  const AnimationClip& jump = *clips->at("Jump");
  // The largest angle, in degrees, between a joint's shown rotation and the clip's key at its hold
  // time. Local rotations are compared, so an error in a parent joint is not counted again in its
  // children. Equal rotations leave 0.
  const auto mismatch = [&] {
    float worst = 0.0f;
    for (std::size_t i = 0; i < jump.tracks().size(); ++i) {
      const Quaternion key = jump.Sample(i, jump.holdTime());
      const Quaternion shown = Bone(jump.tracks()[i].joint.c_str()).localRotation();
      worst = std::fmax(worst, glm::degrees(glm::angle(glm::inverse(key) * shown)));
    }
    return worst;
  };
  // Proves that the stop has something to correct; without it the checks below could pass on a
  // figure that was already in the key pose.
  EXPECT_GT(mismatch(), 10.0f) << "mid-blend, the figure is not in the key pose yet";
  animator->speed = 0.0f;
  Frame();
  EXPECT_LT(mismatch(), 0.01f);
  Frames(30);
  EXPECT_LT(mismatch(), 0.01f) << "and stays there";
}

}  // namespace
}  // namespace ll::test
