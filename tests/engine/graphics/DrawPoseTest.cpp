/*
 * Checks where DrawPosition places an object between two fixed steps: alpha 0 is the pose one step
 * ago, alpha 1 the newest. Rigidbodies, the parts they carry and cameras are blended this way,
 * while other objects are drawn where they stand. Tests advance the engine first, so that two step
 * poses exist, and then compare drawn positions with the transform's current one. Teleported,
 * disabled and destroyed objects must not be drawn from old poses.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawPose.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class DrawPoseTest : public SceneFixture {
 protected:
  // A falling body with a drawn part one unit above its centre.
  GameObject& FallingBody() {
    // The start is high and the scene holds no ground, so the body falls freely throughout. The
    // head has no body of its own, and its parent gives access to the root.
    GameObject& root = scene->CreateGameObject("racer");
    root.transform().setPosition({0.0f, 20.0f, 0.0f});
    root.AddComponent<Rigidbody>();
    GameObject& head = scene->CreateGameObject("head", &root.transform());
    head.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    return head;
  }
};

TEST_F(DrawPoseTest, ObjectWithoutBodyIsDrawnWhereItIs) {
  GameObject& box = scene->CreateGameObject("box");
  box.transform().setPosition({1.0f, 2.0f, 3.0f});
  Frames(3);
  // Exact equality is intended: without a body there is nothing to blend, so alpha must have no
  // effect at all.
  for (float alpha : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(DrawPosition(box.transform(), alpha), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(DrawPoseTest, CarriedPartIsDrawnBetweenTheLastTwoSteps) {
  GameObject& head = FallingBody();
  Simulate(0.5f);
  const Vector3 now = head.transform().position();
  const Vector3 newest = DrawPosition(head.transform(), 1.0f);
  const Vector3 oldest = DrawPosition(head.transform(), 0.0f);
  const Vector3 halfway = DrawPosition(head.transform(), 0.5f);
  EXPECT_NEAR(newest.y, now.y, 1e-5f);
  // Both bounds matter: the lower one shows that the previous step is really used, the upper one
  // that the pose is not older than that.
  EXPECT_GT(oldest.y, now.y + 0.01f) << "a step ago the falling body was higher";
  EXPECT_LT(oldest.y, now.y + 0.2f) << "but no more than one step of fall";
  EXPECT_NEAR(halfway.y, 0.5f * (oldest.y + newest.y), 1e-4f);
}

TEST_F(DrawPoseTest, TeleportAfterTheStepIsDrawnAtTheNewPlace) {
  GameObject& head = FallingBody();
  Simulate(0.5f);
  Transform& root = *head.transform().parent();
  // Written directly after the last step, so the stored step poses still have z = 0. Even at alpha
  // 0 the drawing must not slide back towards them.
  root.setPosition({0.0f, 2.0f, 50.0f});  // back to a checkpoint
  const Vector3 drawn = DrawPosition(head.transform(), 0.0f);
  EXPECT_NEAR(drawn.z, 50.0f, 1e-4f);
  // The root at 2 plus the head's offset of 1 gives 3; the slack of 0.2 is the same allowance for
  // one step of fall as in the carried part's test.
  EXPECT_NEAR(drawn.y, 3.0f, 0.2f);
}

TEST_F(DrawPoseTest, DisabledBodyNoLongerMovesTheDrawing) {
  GameObject& head = FallingBody();
  Simulate(0.5f);
  head.transform().parent()->gameObject().GetComponent<Rigidbody>()->setEnabled(false);
  // Alpha 0 would show the largest lag if the body's old poses were still used, so equality there
  // is the strictest check.
  EXPECT_EQ(DrawPosition(head.transform(), 0.0f), head.transform().position());
}

// Moves its object forward in every fixed step, the way the follow camera trails the runner.
class StepMover final : public Behaviour {
 public:
  float speed = 10.0f;  // units/s along +Z
  // Inside FixedUpdate, deltaTime is the length of the fixed step, so each step adds speed times
  // that length.
  void FixedUpdate() override { transform().Translate({0.0f, 0.0f, speed * Time::deltaTime()}); }
};

TEST_F(DrawPoseTest, CameraMovedInTheFixedStepIsDrawnBetweenSteps) {
  GameObject& object = scene->CreateGameObject("camera");
  object.AddComponent<Camera>();
  object.AddComponent<StepMover>();
  Simulate(0.5f);
  const float now = object.transform().position().z;
  // The 10 repeats StepMover's default speed; change both together.
  const float stepLength = 10.0f * engine->time().fixedDeltaTime;
  EXPECT_NEAR(DrawPosition(object.transform(), 1.0f).z, now, 1e-4f);
  EXPECT_NEAR(DrawPosition(object.transform(), 0.0f).z, now - stepLength, 1e-4f);
  // At a quarter of the way from the old pose to the new one, the camera is still three quarters
  // of a step behind.
  EXPECT_NEAR(DrawPosition(object.transform(), 0.25f).z, now - 0.75f * stepLength, 1e-4f);
}

TEST_F(DrawPoseTest, CameraAndTheBodyItFollowsLagAlike) {
  // Both move one step's worth at the same speed; drawn together they must not drift apart.
  GameObject& racer = scene->CreateGameObject("racer");
  auto& body = racer.AddComponent<Rigidbody>();
  body.useGravity = false;
  // The same speed as StepMover, with gravity off, so the true gap stays at about 5 units.
  body.setVelocity({0.0f, 0.0f, 10.0f});
  GameObject& camera = scene->CreateGameObject("camera");
  camera.transform().setPosition({0.0f, 0.0f, -5.0f});
  camera.AddComponent<Camera>();
  camera.AddComponent<StepMover>();
  Simulate(0.5f);
  for (float alpha : {0.0f, 0.3f, 0.7f, 1.0f}) {
    const float gap = DrawPosition(racer.transform(), alpha).z - DrawPosition(camera.transform(), alpha).z;
    // If only one of the two were blended, the drawn gap at alpha 0 would be wrong by a whole step
    // of movement, far more than the tolerance.
    const float gapNow = racer.transform().position().z - camera.transform().position().z;
    EXPECT_NEAR(gap, gapNow, 1e-3f) << alpha;
  }
}

TEST_F(DrawPoseTest, DestroyedCameraIsForgotten) {
  GameObject& object = scene->CreateGameObject("camera");
  object.AddComponent<Camera>();
  // Frames before the destruction let the camera's poses be recorded, so there is something to
  // forget afterwards.
  Frames(3);
  Object::Destroy(object);
  Frames(3);  // steps after the destruction must not touch the freed object
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace ll::test
