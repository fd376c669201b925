#include <gtest/gtest.h>

#include "engine/graphics/DrawPose.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class DrawPoseTest : public SceneFixture {
 protected:
  // A falling body with a drawn part one unit above its centre.
  GameObject& FallingBody() {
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
  EXPECT_GT(oldest.y, now.y + 0.01f) << "a step ago the falling body was higher";
  EXPECT_LT(oldest.y, now.y + 0.2f) << "but no more than one step of fall";
  EXPECT_NEAR(halfway.y, 0.5f * (oldest.y + newest.y), 1e-4f);
}

TEST_F(DrawPoseTest, TeleportAfterTheStepIsDrawnAtTheNewPlace) {
  GameObject& head = FallingBody();
  Simulate(0.5f);
  Transform& root = *head.transform().parent();
  root.setPosition({0.0f, 2.0f, 50.0f});  // back to a checkpoint
  const Vector3 drawn = DrawPosition(head.transform(), 0.0f);
  EXPECT_NEAR(drawn.z, 50.0f, 1e-4f);
  EXPECT_NEAR(drawn.y, 3.0f, 0.2f);
}

TEST_F(DrawPoseTest, DisabledBodyNoLongerMovesTheDrawing) {
  GameObject& head = FallingBody();
  Simulate(0.5f);
  head.transform().parent()->gameObject().GetComponent<Rigidbody>()->setEnabled(false);
  EXPECT_EQ(DrawPosition(head.transform(), 0.0f), head.transform().position());
}

}  // namespace
}  // namespace ll::test
