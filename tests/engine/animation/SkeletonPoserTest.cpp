/*
 * Checks how animator states become joint rotations. Clips are sampled directly first, then
 * through a small figure whose Animator picks the state and blend while SkeletonPoser writes the
 * result to the Arm joint. Posing depends on a render callback being set, so a test that wants to
 * see the arm move must install one, even an empty one.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonPoser.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

// A turn by t about X has x = sin(t/2) and w = cos(t/2), so twice their arctangent gives t. It
// holds only for rotations purely about X.
float DegreesAboutX(Quaternion q) { return glm::degrees(2.0f * std::atan2(q.x, q.w)); }

TEST(AnimationClipTest, LoopingClipsWrapAndOthersClamp) {
  const AnimationClip loop("swing", true, {{"Arm", {{0, 0, 0}, {90, 0, 0}}}}, {0.0f, 1.0f});
  const AnimationClip once("raise", false, {{"Arm", {{0, 0, 0}, {90, 0, 0}}}});
  struct Case {
    const AnimationClip* clip;
    float t, degrees;
  };
  // The loop returns to its first key, so its second key sits at 0.5 and 0.75 is halfway back, at
  // 45 degrees. The other clip reaches that key at 1.0 and stays there.
  const Case cases[] = {{&loop, 0.0f, 0},   {&loop, 0.25f, 45}, {&loop, 0.5f, 90}, {&loop, 0.75f, 45},
                        {&loop, 1.25f, 45}, {&once, 0.5f, 45},  {&once, 1.0f, 90}, {&once, 3.0f, 90}};
  for (const Case& c : cases) {
    EXPECT_NEAR(DegreesAboutX(c.clip->Sample(0, c.t)), c.degrees, 0.01f) << c.clip->name() << " at " << c.t;
  }
  EXPECT_NEAR(loop.RootLift(0.25f), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(once.RootLift(0.5f), 0.0f);
}

class SkeletonPoserTest : public SceneFixture {
 protected:
  SkeletonPoserTest() {
    AnimatorController::Builder b("figure");
    b.AddTrigger("Wave");
    b.AddState("Rest", {.motion = "rest"});
    b.AddState("Waving", {.motion = "wave", .length = 1.0f});
    b.AddAnyStateTransition("Waving").When("Wave", AnimatorConditionMode::If).Blend(0.5f);
    auto clips = std::make_shared<std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>>();
    (*clips)["rest"] = std::make_shared<AnimationClip>("rest", true, std::vector<JointTrack>{{"Arm", {{0, 0, 0}}}});
    (*clips)["wave"] = std::make_shared<AnimationClip>("wave", true, std::vector<JointTrack>{{"Arm", {{80, 0, 0}}}});
    GameObject& figure = scene->CreateGameObject("figure");
    // Arm hangs below Shoulder, so the poser has to find the joint by name deeper than the
    // figure's direct children.
    arm = &scene->CreateGameObject("Arm", &scene->CreateGameObject("Shoulder", &figure.transform()).transform());
    animator = &figure.AddComponent<Animator>();
    animator->setRuntimeAnimatorController(b.Build());
    figure.AddComponent<SkeletonPoser>().clips = clips;
  }
  float ArmDegrees() { return DegreesAboutX(arm->transform().localRotation()); }
  GameObject* arm = nullptr;
  Animator* animator = nullptr;
};

TEST_F(SkeletonPoserTest, PosesOnlyWhileFramesAreDrawn) {
  animator->SetTrigger("Wave");
  // 40 frames are about 0.67 s, longer than the 0.5 s blend. The animator advances undrawn, so the
  // first drawn frame shows the full 80 degrees.
  Frames(40);
  EXPECT_NEAR(ArmDegrees(), 0.0f, 1e-3f);  // headless: nobody looks, nothing is posed
  engine->SetRenderCallback([] {});
  Frame();
  EXPECT_NEAR(ArmDegrees(), 80.0f, 0.01f);
}

TEST_F(SkeletonPoserTest, BlendsFromTheFadingStateIntoTheNewOne) {
  engine->SetRenderCallback([] {});
  Frame();
  EXPECT_NEAR(ArmDegrees(), 0.0f, 1e-3f);
  animator->SetTrigger("Wave");
  Frames(15, 1.0f / 60.0f);  // a quarter second into a half-second blend
  const float midway = ArmDegrees();
  // The first frame only starts the blend, so 14/60 s of 0.5 s gives a weight near 0.47, or about
  // 37 degrees if linear.
  EXPECT_GT(midway, 20.0f);
  EXPECT_LT(midway, 60.0f);
  Frames(30, 1.0f / 60.0f);
  EXPECT_NEAR(ArmDegrees(), 80.0f, 0.01f);
}

TEST_F(SkeletonPoserTest, AStoppedAnimatorShowsItsStatesHoldPoseAndPlaysOnFromWhereItWas) {
  auto clips = std::make_shared<std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>>();
  (*clips)["rest"] = std::make_shared<AnimationClip>("rest", true, std::vector<JointTrack>{{"Arm", {{0, 0, 0}}}});
  // Raised over the clip, held on its last key.
  (*clips)["wave"] = std::make_shared<AnimationClip>(
      "wave", false, std::vector<JointTrack>{{"Arm", {{0, 0, 0}, {90, 0, 0}}}}, std::vector<float>{}, 1.0f);
  animator->GetComponent<SkeletonPoser>()->clips = clips;
  engine->SetRenderCallback([] {});
  animator->SetTrigger("Wave");
  Frames(15, 1.0f / 60.0f);  // a quarter second into the clip and into its half-second blend
  const float playing = ArmDegrees();
  // The clip alone is near 21 degrees here, and the unfinished blend lowers that further.
  EXPECT_LT(playing, 30.0f);
  animator->speed = 0.0f;
  Frame();
  // Stopping shows the full hold pose at once, without the half-done blend.
  EXPECT_NEAR(ArmDegrees(), 90.0f, 0.01f);
  animator->speed = 1.0f;
  Frame();
  EXPECT_NEAR(ArmDegrees(), playing, 5.0f);
}

}  // namespace
}  // namespace ll::test
