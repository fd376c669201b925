#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ll::test {
namespace {

// Capsules against boxes in a running world: the closed-form contact test at work.
class CapsuleBoxAlgorithmTest : public PhysicsFixture {};

TEST_F(CapsuleBoxAlgorithmTest, ARacerRestsOnTheFloorWithoutSinkingOrBouncing) {
  Floor();
  Rigidbody& racer = CapsuleBody("racer", Vector3(0.0f, 1.5f, 0.0f), true);
  StepFor(2.0f);
  EXPECT_NEAR(racer.transform().position().y, 1.0f, 0.02f) << "the capsule's bottom on the floor's top";
  EXPECT_NEAR(racer.velocity().y, 0.0f, 0.05f);
}

TEST_F(CapsuleBoxAlgorithmTest, ACapsuleLyingOnTheFloorStaysLevel) {
  // Free to turn, it rests on the two ends of its side; one point would let it tip and roll.
  Floor();
  GameObject& log = scene->CreateGameObject("log");
  log.transform().setPosition(Vector3(0.0f, 0.55f, 0.0f));
  log.AddComponent<CapsuleCollider>().direction = 2;
  Rigidbody& body = log.AddComponent<Rigidbody>();
  StepFor(2.0f);
  EXPECT_NEAR(log.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(std::abs(glm::dot(log.transform().rotation(), IdentityRotation())), 1.0f, 1e-3f);
  EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 0.05f);
}

TEST_F(CapsuleBoxAlgorithmTest, ARacerStepsDeepIntoAWallAndIsPushedBackOut) {
  // Half a unit in: its core segment is inside the wall's core, Bullet's general test takes over.
  Box("wall", Vector3(1.0f, 1.0f, 0.0f), Vector3(1.0f, 4.0f, 4.0f));
  Rigidbody& racer = CapsuleBody("racer", Vector3(0.0f, 1.0f, 0.0f));
  Step();
  racer.transform().setPosition(Vector3(0.5f, 1.0f, 0.0f));
  StepFor(1.0f);
  // Touching the wall's face at x 0.5 means a centre at x 0; the push-out leaves it drifting slowly.
  EXPECT_LT(racer.transform().position().x, 0.01f) << "out of the wall";
  EXPECT_GT(racer.transform().position().x, -0.5f) << "not flung away";
}

TEST_F(CapsuleBoxAlgorithmTest, ARacerRunningThroughAVolumeEntersAndLeavesItOnce) {
  Box("volume", Vector3(0.0f, 1.0f, 5.0f), Vector3(4.0f, 2.0f, 2.0f), true);
  Rigidbody& racer = CapsuleBody("racer", Vector3(0.0f, 1.0f, 0.0f));
  ContactLog& racerLog = LogOn(racer.gameObject());
  racer.setVelocity(Vector3(0.0f, 0.0f, 5.0f));
  int stepsInside = 0;
  for (int i = 0; i < 100; ++i) {
    Step();
    const float z = racer.transform().position().z;
    stepsInside += (z > 3.5f && z < 6.5f) ? 1 : 0;  // capsule radius 0.5 either side of the volume
  }
  EXPECT_EQ(racerLog.events, (std::vector<std::string>{"enter volume", "exit volume"}));
  EXPECT_GT(stepsInside, 20);
}

}  // namespace
}  // namespace ll::test
