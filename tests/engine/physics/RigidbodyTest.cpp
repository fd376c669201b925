/*
 * Checks how a rigid body turns pushes, gravity, constraints and direct moves into velocity and
 * position. Most tests build a body with the fixture, change it, run steps of 0.02 s and compare
 * the result with simple arithmetic, such as speed times step time. Tables of cases cover force
 * modes, frozen axes, direct moves, the order in which components are added and offset colliders.
 * The rest cover kinematic bodies, gravity, removal of the body, interpolation and a bad mass.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ll::test {
namespace {

class RigidbodyTest : public PhysicsFixture {};

// Two readings tell the modes apart: some change the velocity inside AddForce, the others only
// when the next step integrates them.
struct PushCase {
  const char* name;
  ForceMode mode;
  float mass;          // kg
  float atOnce;        // units/s along X right after AddForce(2, 0, 0)
  float afterOneStep;  // units/s along X after the next step
};

class PushTest : public RigidbodyTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, ChangesVelocityAtOnceOrInTheNextStep) {
  const PushCase& c = GetParam();
  Rigidbody& body = BoxBody("body", Vector3(0.0f), false, c.mass);
  Step();
  body.AddForce(Vector3(2.0f, 0.0f, 0.0f), c.mode);
  EXPECT_FLOAT_EQ(body.velocity().x, c.atOnce);
  Step();
  EXPECT_NEAR(body.velocity().x, c.afterOneStep, 1e-5f);
  // A further step without a push must leave the speed alone, which shows that the gathered force
  // was cleared.
  Step();
  EXPECT_NEAR(body.velocity().x, c.afterOneStep, 1e-5f) << "a push acts once";
}

// With a push of 2 on 4 kg, an impulse gives 2 / 4 = 0.5 at once, and a force gives 0.5 * 0.02 =
// 0.01 after a step. Velocity change and acceleration ignore the mass, so 1 kg and 4 kg both reach
// 2 * 0.02 = 0.04 by acceleration.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushTest,
    ::testing::Values(PushCase{"impulseLight", ForceMode::Impulse, 1.0f, 2.0f, 2.0f},
                      PushCase{"impulseHeavy", ForceMode::Impulse, 4.0f, 0.5f, 0.5f},
                      PushCase{"velocityChangeHeavy", ForceMode::VelocityChange, 4.0f, 2.0f, 2.0f},
                      PushCase{"accelerationLight", ForceMode::Acceleration, 1.0f, 0.0f, 2.0f * 0.02f},
                      PushCase{"accelerationHeavy", ForceMode::Acceleration, 4.0f, 0.0f, 2.0f * 0.02f},
                      PushCase{"forceHeavy", ForceMode::Force, 4.0f, 0.0f, 0.5f * 0.02f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RigidbodyTest, AccelerationsGatherUntilTheStep) {
  Rigidbody& body = BoxBody("body", Vector3(0.0f));
  body.AddForce(Vector3(0.0f, 0.0f, 10.0f), ForceMode::Acceleration);
  body.AddForce(Vector3(0.0f, 0.0f, 5.0f), ForceMode::Acceleration);
  // Neither call may show in the velocity yet; the step then applies their sum, 15 * 0.02 = 0.3.
  EXPECT_EQ(body.velocity(), Vector3(0.0f));
  Step();
  EXPECT_NEAR(body.velocity().z, 15.0f * 0.02f, 1e-5f);
}

// The two velocities differ where a constraint discards part of what was set.
struct DirectStepCase {
  const char* name;
  RigidbodyConstraints constraints;
  bool kinematic;
  Vector3 velocity;          // set before the steps, units/s
  Vector3 expectedVelocity;  // read after them
};

class DirectStepTest : public RigidbodyTest, public ::testing::WithParamInterface<DirectStepCase> {};

// The racers run by direct position steps; freezing (the pause) must not hold those back.
TEST_P(DirectStepTest, MovesTheBodyAndKeepsItsVelocity) {
  const DirectStepCase& c = GetParam();
  Rigidbody& body = BoxBody("body", Vector3(0.0f), true);
  body.constraints = c.constraints;
  body.isKinematic = c.kinematic;
  body.setVelocity(c.velocity);
  Step();
  // Taken after the first step, so that step's own motion does not count towards the distance
  // moved.
  const Vector3 start = body.transform().position();
  for (int i = 0; i < 10; ++i) {
    body.transform().Translate(Vector3(0.0f, 0.0f, 0.5f));
    Step();
  }
  const Vector3 moved = body.transform().position() - start;
  // Ten moves of 0.5 make 5 units, and ten steps last 0.2 s, in which the remaining velocity adds
  // its share. The upright case moves 5 + 2 * 0.2 = 5.4 along Z and 1.5 * 0.2 = 0.3 along X.
  EXPECT_NEAR(moved.z, 5.0f + c.expectedVelocity.z * 0.2f, 1e-3f);
  EXPECT_NEAR(moved.x, c.expectedVelocity.x * 0.2f, 1e-3f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-4f) << "neither frozen nor kinematic bodies fall";
  EXPECT_NEAR(glm::length(body.velocity() - c.expectedVelocity), 0.0f, 1e-4f);
}

// Freezing all axes reads back as zero velocity, while the upright case loses only its Y part:
// (1.5, 4, 2) becomes (1.5, 0, 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectStepTest,
    ::testing::Values(
        DirectStepCase{"frozenOnEveryAxis", RigidbodyConstraints::FreezeAll, false, Vector3(1, 2, 3), Vector3(0.0f)},
        DirectStepCase{"kinematic", RigidbodyConstraints::None, true, Vector3(0.0f), Vector3(0.0f)},
        DirectStepCase{"frozenUpright", RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY,
                       false, Vector3(1.5f, 4.0f, 2.0f), Vector3(1.5f, 0.0f, 2.0f)}),
    [](const auto& test) { return std::string(test.param.name); });

// The axis is an index into a vector, 0 for X to 2 for Z, and must match the constraint beside it.
struct FrozenAxisCase {
  const char* name;
  RigidbodyConstraints constraints;
  int frozenAxis;
};

class FrozenAxisTest : public RigidbodyTest, public ::testing::WithParamInterface<FrozenAxisCase> {};

TEST_P(FrozenAxisTest, FrozenAxisNeitherMovesNorReportsSpeedWhileOthersIntegrate) {
  const FrozenAxisCase& c = GetParam();
  Rigidbody& body = BoxBody("body", Vector3(0.0f, 10.0f, 0.0f), true);
  body.setVelocity(Vector3(3.0f, 3.0f, 3.0f));
  Step();
  // Frozen while already moving, as a pause freezes a racer in mid-air.
  body.constraints = c.constraints;
  // The speed must read zero as soon as the constraint is set, before another step runs.
  EXPECT_EQ(body.velocity()[c.frozenAxis], 0.0f);
  const Vector3 start = body.transform().position();
  StepFor(1.0f);
  const Vector3 position = body.transform().position();
  EXPECT_FLOAT_EQ(position[c.frozenAxis], start[c.frozenAxis]);
  EXPECT_EQ(body.velocity()[c.frozenAxis], 0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    if (axis != c.frozenAxis) {
      // The absolute value matters for Y: gravity outweighs the upward 3 units/s within the
      // second, so the body ends below its start.
      EXPECT_GT(std::abs(position[axis] - start[axis]), 0.5f) << "axis " << axis;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrozenAxisTest,
                         ::testing::Values(FrozenAxisCase{"x", RigidbodyConstraints::FreezePositionX, 0},
                                           FrozenAxisCase{"yAgainstGravity", RigidbodyConstraints::FreezePositionY, 1},
                                           FrozenAxisCase{"z", RigidbodyConstraints::FreezePositionZ, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RigidbodyTest, FrozenRotationKeepsTheBodyUprightWhenHitOffCentre) {
  Floor();
  Rigidbody& body = CapsuleBody("racer", Vector3(0.0f, 1.0f, 0.0f), true);
  // The hammer's underside starts at 2.5, half a unit over the capsule's top at 2, and 0.3 off its
  // axis, so without the constraint the blow would tip it. The spin set below must be dropped as
  // well.
  BoxBody("hammer", Vector3(0.3f, 3.0f, 0.0f), true, 5.0f);
  body.setAngularVelocity(Vector3(3.0f, 0.0f, 0.0f));
  StepFor(1.0f);
  EXPECT_EQ(body.transform().rotation(), IdentityRotation());
  EXPECT_EQ(body.angularVelocity(), Vector3(0.0f));
}

TEST_F(RigidbodyTest, KinematicBodyDoesNotFallAndHoldsWhatLandsOnIt) {
  Rigidbody& platform = BoxBody("platform", Vector3(0.0f), true);
  platform.isKinematic = true;
  Rigidbody& crate = BoxBody("crate", Vector3(0.0f, 2.0f, 0.0f), true);
  StepFor(2.0f);
  EXPECT_EQ(platform.transform().position(), Vector3(0.0f));
  // The two half heights of 0.5 put the resting crate's centre at y 1, so it falls one unit and
  // has two seconds to settle.
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
  // Even an impulse, which acts at once on an ordinary body, must leave a kinematic one at zero
  // velocity.
  platform.AddForce(Vector3(0.0f, 100.0f, 0.0f), ForceMode::Impulse);
  EXPECT_EQ(platform.velocity(), Vector3(0.0f));
}

TEST_F(RigidbodyTest, GravitySwitchStopsAndStartsTheFall) {
  Rigidbody& body = BoxBody("body", Vector3(0.0f, 50.0f, 0.0f), false);
  StepFor(0.5f);
  EXPECT_FLOAT_EQ(body.transform().position().y, 50.0f);
  EXPECT_EQ(body.velocity(), Vector3(0.0f));
  body.useGravity = true;
  // One step of gravity gives -9.81 * 0.02, about -0.196 units/s.
  Step();
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-4f);
  body.useGravity = false;
  Step(5);
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-4f) << "switched off, it keeps the speed it had";
}

TEST_F(RigidbodyTest, WorldGravityCanChangeAndSparesBodiesWithoutGravity) {
  Rigidbody& falling = BoxBody("falling", Vector3(0.0f, 50.0f, 0.0f), true);
  Rigidbody& floating = BoxBody("floating", Vector3(5.0f, 50.0f, 0.0f), false);
  // Pins the default before it is replaced, so the -20 * 0.02 = -0.4 below can only come from the
  // new value.
  EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -9.81f, 0.0f));
  Physics::setGravity(Vector3(0.0f, -20.0f, 0.0f));
  Step();
  EXPECT_NEAR(falling.velocity().y, -20.0f * 0.02f, 1e-4f);
  EXPECT_EQ(floating.velocity(), Vector3(0.0f));
}

enum class AddOrder { ColliderFirst, RigidbodyFirst };

class BodyAssemblyTest : public RigidbodyTest, public ::testing::WithParamInterface<AddOrder> {};

// Whichever component comes first, the second must join it, or the crate would stay in the air or
// fall through the floor. The scale is set before either is added and doubles the unit box, so the
// centre rests at y 1.
TEST_P(BodyAssemblyTest, ColliderAndRigidbodyFormOneBodyInEitherOrder) {
  Floor();
  GameObject& crate = scene->CreateGameObject("crate");
  crate.transform().setPosition(Vector3(0.0f, 3.0f, 0.0f));
  crate.transform().setLocalScale(Vector3(2.0f));
  if (GetParam() == AddOrder::ColliderFirst) {
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
  } else {
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
  }
  StepFor(2.0f);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "a scaled box of edge 2 rests on the floor";
  EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), crate.GetComponent<Rigidbody>());
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyAssemblyTest, ::testing::Values(AddOrder::ColliderFirst, AddOrder::RigidbodyFirst));

// An empty list selects the capsule, so both cases fill the same height, from 0 to 2 above the
// origin.
struct OffsetCase {
  const char* name;
  std::vector<Vector3> boxCentres;  // one unit box per centre; none: a capsule centred at (0, 1, 0)
};

class ColliderOffsetTest : public RigidbodyTest, public ::testing::WithParamInterface<OffsetCase> {};

// Racers stand on their feet: their collider sits above the object's origin.
TEST_P(ColliderOffsetTest, OffsetCollidersRestWithTheObjectOriginOnTheFloor) {
  Floor();
  GameObject& racer = scene->CreateGameObject("racer");
  racer.transform().setPosition(Vector3(0.0f, 2.0f, 0.0f));
  if (GetParam().boxCentres.empty()) {
    racer.AddComponent<CapsuleCollider>().center = Vector3(0.0f, 1.0f, 0.0f);
  }
  // The centre is set through the returned reference, after the component has been added, and the
  // body joins last. For the capsule case the list is empty and this adds nothing.
  for (Vector3 centre : GetParam().boxCentres) racer.AddComponent<BoxCollider>().center = centre;
  racer.AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
  StepFor(2.0f);
  EXPECT_NEAR(racer.transform().position().y, 0.0f, 0.05f);
  RaycastHit hit;
  // Casting down from y 5 checks that the shape itself sits above the origin, which the resting
  // height alone does not show.
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), -kUp, hit, 10.0f));
  EXPECT_NEAR(hit.point.y, 2.0f, 0.05f) << "the top of the collider, two units up";
  EXPECT_EQ(&hit.collider->gameObject(), &racer);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColliderOffsetTest,
                         ::testing::Values(OffsetCase{"capsule", {}},
                                           OffsetCase{"twoStackedBoxes", {Vector3(0, 0.5f, 0), Vector3(0, 1.5f, 0)}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RigidbodyTest, RemovingTheRigidbodyLeavesAStaticCollider) {
  Rigidbody& body = BoxBody("crate", Vector3(0.0f, 3.0f, 0.0f), true);
  Step();
  // The object is fetched while the body still exists, because the reference to the body must not
  // be used once it is destroyed.
  GameObject& crate = body.gameObject();
  Object::Destroy(body);
  Step();  // the body still steps in the frame that destroys it
  // Measured only after the frame that removes the body, in which it may still fall a little; from
  // here on the crate must not move at all.
  const Vector3 before = crate.transform().position();
  StepFor(0.5f);
  EXPECT_EQ(crate.transform().position(), before);
  EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // The collider must outlive its body and still answer rays, now as a static one.
  EXPECT_TRUE(Physics::Raycast(Vector3(0.0f, 10.0f, 0.0f), -kUp, 10.0f));
}

TEST_F(RigidbodyTest, InterpolatesBetweenTheLastTwoSteps) {
  Rigidbody& body = BoxBody("body", Vector3(0.0f));
  // Before any step there are no two positions to blend, so the starting position is expected.
  EXPECT_EQ(body.InterpolatedPosition(0.5f), Vector3(0.0f));
  body.setVelocity(Vector3(0.0f, 0.0f, 10.0f));
  Step(3);
  const float last = body.transform().position().z;
  EXPECT_NEAR(last, 0.6f, 1e-4f);
  // At 10 units/s a step covers 0.2, so the last two positions are 0.4 and 0.6. A factor of 0
  // gives the older, 1 the newer, and 0.25 gives 0.4 + 0.25 * 0.2 = 0.45.
  EXPECT_NEAR(body.InterpolatedPosition(0.0f).z, 0.4f, 1e-4f);
  EXPECT_NEAR(body.InterpolatedPosition(0.25f).z, 0.45f, 1e-4f);
  EXPECT_NEAR(body.InterpolatedPosition(1.0f).z, last, 1e-4f);
}

TEST_F(RigidbodyTest, BadMassIsReportedOnceAndTreatedAsOneKilogram) {
  Rigidbody& body = BoxBody("body", Vector3(0.0f), false, -3.0f);
  body.AddForce(Vector3(2.0f, 0.0f, 0.0f), ForceMode::Impulse);
  // An impulse of 2 on the substituted 1 kg gives 2 units/s, not 2 / -3.
  EXPECT_FLOAT_EQ(body.velocity().x, 2.0f);
  Step(5);
  // The impulse and five steps all run with the bad mass, yet the message may appear only once.
  // Five steps at 2 units/s then cover 0.2 units.
  EXPECT_EQ(log.Count("Rigidbody on 'body' has the mass -3.000000; using 1 kg"), 1);
  EXPECT_NEAR(body.transform().position().x, 0.2f, 1e-4f);
}

}  // namespace
}  // namespace ll::test
