/*
 * Runs boxes and capsules through the physics world and checks both how they move and which
 * contact reports their objects receive. Where reports matter, a test attaches a ContactLog before
 * stepping and then compares its ordered strings, so an extra, missing or reordered report fails
 * it. Further cases cover ignored pairs, friction against a wall, the rule for combining two
 * frictions and the fallback for bad collider values.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ll::test {
namespace {

class CollisionTest : public PhysicsFixture {};

TEST_F(CollisionTest, LandingIsReportedOnceToBothSidesWithTheOtherCollider) {
  GameObject& floor = Floor();
  ContactLog& floorLog = LogOn(floor);
  Rigidbody& crate = BoxBody("crate", Vector3(0.0f, 2.0f, 0.0f), true);
  ContactLog& crateLog = LogOn(crate.gameObject());
  StepFor(3.0f);  // falls, lands, rests
  EXPECT_EQ(crateLog.events, (std::vector<std::string>{"collide floor"}));
  EXPECT_EQ(floorLog.events, (std::vector<std::string>{"collide crate"}));
  const Collision& landing = crateLog.collisions.front();
  EXPECT_EQ(landing.collider, floor.GetComponent<BoxCollider>());
  EXPECT_NEAR(landing.normal.y, 1.0f, 1e-3f) << "points from the floor towards the crate";
  EXPECT_NEAR(landing.point.y, 0.0f, 0.05f);
  EXPECT_LT(landing.relativeVelocity.y, -5.0f) << "the crate came down at about 6 units/s";
  // The same contact seen from the floor has its normal and relative velocity reversed, so each
  // side reads them from its own view.
  EXPECT_NEAR(floorLog.collisions.front().normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(floorLog.collisions.front().relativeVelocity.y, -landing.relativeVelocity.y, 1e-4f);
}

TEST_F(CollisionTest, BoxOnTwoFloorTilesIsReportedOncePerTile) {
  // The unit tiles meet at x 0 and the crate spans -0.5 to 0.5, so it lands on both and each pair
  // needs its own report.
  ContactLog& leftLog = LogOn(Box("left", Vector3(-0.5f, -0.5f, 0.0f)));
  ContactLog& rightLog = LogOn(Box("right", Vector3(0.5f, -0.5f, 0.0f)));
  ContactLog& crateLog = LogOn(BoxBody("crate", Vector3(0.0f, 1.0f, 0.0f), true).gameObject());
  StepFor(2.0f);
  EXPECT_EQ(crateLog.events, (std::vector<std::string>{"collide left", "collide right"}));
  EXPECT_EQ(leftLog.events.size(), 1u);
  EXPECT_EQ(rightLog.events.size(), 1u);
}

TEST_F(CollisionTest, TriggerNeverCollides) {
  Box("zone", Vector3(0.0f, -0.5f, 0.0f), Vector3(10.0f, 1.0f, 10.0f), true);
  Rigidbody& crate = BoxBody("crate", Vector3(0.0f, 1.0f, 0.0f), true);
  ContactLog& crateLog = LogOn(crate.gameObject());
  StepFor(1.0f);
  EXPECT_LT(crate.transform().position().y, -1.0f);
  EXPECT_EQ(crateLog.events, (std::vector<std::string>{"enter zone", "exit zone"}));
}

TEST_F(CollisionTest, FloorTurnedIntoATriggerLetsTheCrateFallThrough) {
  GameObject& floor = Floor();
  Rigidbody& crate = BoxBody("crate", Vector3(0.0f, 0.5f, 0.0f), true);
  ContactLog& crateLog = LogOn(crate.gameObject());
  StepFor(0.5f);
  ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  // The crate already rests on the floor, so the enter report comes from the switch itself and not
  // from a new approach.
  floor.GetComponent<BoxCollider>()->isTrigger = true;
  StepFor(1.0f);
  EXPECT_LT(crate.transform().position().y, -1.0f);
  EXPECT_EQ(crateLog.events, (std::vector<std::string>{"collide floor", "enter floor", "exit floor"}));
}

TEST_F(CollisionTest, TriggerCarriedByABodyReportsOthersButNotItsOwnBody) {
  Floor();
  Rigidbody& crate = BoxBody("crate", Vector3(0.0f, 2.0f, 0.0f), true);
  auto& sensor = crate.gameObject().AddComponent<BoxCollider>();
  sensor.isTrigger = true;
  sensor.size = Vector3(1.0f, 2.0f, 1.0f);
  // With a height of 2 the sensor's bottom lies 1.75 below the crate's centre, against 0.5 for the
  // solid box, so the floor is entered before it is hit. The sensor also overlaps the crate's own
  // box from the start, which must not be reported.
  sensor.center = Vector3(0.0f, -0.75f, 0.0f);  // reaches 1.25 below the crate's centre
  ContactLog& crateLog = LogOn(crate.gameObject());
  StepFor(2.0f);
  EXPECT_EQ(crateLog.events, (std::vector<std::string>{"enter floor", "collide floor"}));
}

class IgnoreCollisionTest : public CollisionTest, public ::testing::WithParamInterface<bool> {};

// Two racers run into each other; one asks to ignore the other at the first touch, as rivals do.
TEST_P(IgnoreCollisionTest, IgnoredRacersPassThroughAfterTheirFirstContact) {
  const bool ignore = GetParam();
  Rigidbody& a = CapsuleBody("a", Vector3(-2.0f, 1.0f, 0.0f));
  Rigidbody& b = CapsuleBody("b", Vector3(2.0f, 1.0f, 0.0f));
  ContactLog& aLog = LogOn(a.gameObject());
  ContactLog& bLog = LogOn(b.gameObject());
  aLog.onCollisionEnter = [&](const Collision& collision) {
    if (ignore) Physics::IgnoreCollision(*a.GetComponent<CapsuleCollider>(), *collision.collider);
  };
  // Racers run by direct steps, so after the ignore nothing is left to hold them apart.
  for (int i = 0; i < 40; ++i) {
    // The centres start 4 apart and close by 0.2 a step, so capsules of radius 0.5 touch after
    // about 15 steps. Once ignored, they go on to swap sides, ending near x 2 and -2.
    a.transform().Translate(Vector3(0.1f, 0.0f, 0.0f));
    b.transform().Translate(Vector3(-0.1f, 0.0f, 0.0f));
    Step();
  }
  EXPECT_EQ(aLog.events, (std::vector<std::string>{"collide b"}));
  EXPECT_EQ(bLog.events, (std::vector<std::string>{"collide a"}));
  if (ignore) {
    EXPECT_GT(a.transform().position().x, b.transform().position().x) << "a went through b";
  } else {
    EXPECT_LT(a.transform().position().x, b.transform().position().x);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoreCollisionTest, ::testing::Bool());

TEST_F(CollisionTest, IgnoringOutlivesDisablingAndCanBeUndone) {
  Floor();
  Rigidbody& crate = BoxBody("crate", Vector3(0.0f, 2.0f, 0.0f), true);
  BoxCollider& floorBox = *scene->Find("floor")->GetComponent<BoxCollider>();
  BoxCollider& crateBox = *crate.GetComponent<BoxCollider>();
  Physics::IgnoreCollision(floorBox, crateBox);
  // The ignore belongs to the pair even while one collider is switched off, so switching it back
  // on must not restore the contact.
  crateBox.setEnabled(false);
  crateBox.setEnabled(true);
  StepFor(1.0f);
  EXPECT_LT(crate.transform().position().y, 0.0f) << "fell through the floor";
  Physics::IgnoreCollision(floorBox, crateBox, false);
  crate.transform().setPosition(Vector3(0.0f, 2.0f, 0.0f));
  // Without this the speed gained in the first fall would carry over into the second.
  crate.setVelocity(Vector3(0.0f));
  StepFor(2.0f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

struct SlideCase {
  const char* name;
  float friction;
  PhysicMaterialCombine combine;
  bool keepsSpeed;
};

class WallSlideTest : public CollisionTest, public ::testing::WithParamInterface<SlideCase> {};

// A racer running along +Z, pressed into a wall on its right every step.
TEST_P(WallSlideTest, RacerPressedIntoAWallSlidesAlongItOnlyWithoutFriction) {
  const SlideCase& c = GetParam();
  Box("wall", Vector3(1.0f, 1.0f, 0.0f), Vector3(1.0f, 4.0f, 100.0f));
  Rigidbody& racer = CapsuleBody("racer", Vector3(0.0f, 1.0f, -20.0f));
  auto material = std::make_shared<PhysicMaterial>();
  material->dynamicFriction = c.friction;
  material->staticFriction = c.friction;
  material->frictionCombine = c.combine;
  racer.GetComponent<CapsuleCollider>()->sharedMaterial = material;
  racer.setVelocity(Vector3(0.0f, 0.0f, 5.0f));
  for (int i = 0; i < 50; ++i) {
    // An acceleration of 30 over 0.02 s adds 0.6 units/s towards the wall each step. Without that
    // pressure friction would have nothing to act on.
    racer.AddForce(Vector3(30.0f, 0.0f, 0.0f), ForceMode::Acceleration);
    Step();
  }
  EXPECT_NEAR(racer.transform().position().x, 0.0f, 0.05f) << "held by the wall";
  if (c.keepsSpeed) {
    EXPECT_NEAR(racer.velocity().z, 5.0f, 0.05f);
  } else {
    EXPECT_LT(racer.velocity().z, 2.5f);
  }
}

// Zero wins under Minimum and Multiply whatever the wall's friction is, while averaging leaves
// half of the wall's, enough to slow the racer. The lambda supplies the case names, which
// googletest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WallSlideTest,
    ::testing::Values(SlideCase{"zeroFrictionMinimum", 0.0f, PhysicMaterialCombine::Minimum, true},
                      SlideCase{"zeroFrictionMultiply", 0.0f, PhysicMaterialCombine::Multiply, true},
                      SlideCase{"zeroFrictionAveragedWithTheWall", 0.0f, PhysicMaterialCombine::Average, false},
                      SlideCase{"grippy", 1.0f, PhysicMaterialCombine::Maximum, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PhysicMaterialCombineTest, TheStrongerModeOfThePairDecides) {
  struct Case {
    PhysicMaterialCombine a, b;
    float expected;
  };
  // For 0.2 and 0.6, Average gives 0.4, Minimum 0.2, Multiply 0.12 and Maximum 0.6, so each
  // expected value shows which mode won: Minimum and Multiply beat Average, and Maximum beats
  // Minimum.
  const Case cases[] = {
      {PhysicMaterialCombine::Average, PhysicMaterialCombine::Average, 0.4f},
      {PhysicMaterialCombine::Minimum, PhysicMaterialCombine::Average, 0.2f},
      {PhysicMaterialCombine::Average, PhysicMaterialCombine::Multiply, 0.12f},
      {PhysicMaterialCombine::Maximum, PhysicMaterialCombine::Minimum, 0.6f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PhysicMaterial::Combine(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f);
    EXPECT_NEAR(PhysicMaterial::Combine(0.6f, c.b, 0.2f, c.a), c.expected, 1e-6f) << "order of the pair";
  }
}

TEST_F(CollisionTest, BadShapeIsReportedOnceAndGetsAUsableFallback) {
  Floor();
  GameObject& crate = Box("crate", Vector3(0.0f, 3.0f, 0.0f), Vector3(-1.0f, 1.0f, 1.0f));
  crate.AddComponent<Rigidbody>();
  GameObject& pole = scene->CreateGameObject("pole");
  pole.transform().setPosition(Vector3(5.0f, 3.0f, 0.0f));
  pole.AddComponent<CapsuleCollider>().direction = 7;
  pole.AddComponent<Rigidbody>();
  StepFor(2.0f);
  // The colliders live through 100 steps, so a count of one shows that the message is not repeated
  // while the bad value stays.
  EXPECT_EQ(log.Count("BoxCollider on 'crate' has the size (-1.000000, 1.000000, 1.000000); using (1, 1, 1)"), 1);
  EXPECT_EQ(log.Count("CapsuleCollider on 'pole' has the direction 7; using 1 (Y)"), 1);
  // The fallbacks set the rest heights: half of a unit box is 0.5, and half of an upright capsule
  // of height 2 is 1.0.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(pole.transform().position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace ll::test
