/*
 * Checks when a trigger zone and a racer tell each other about entering and leaving. The tests
 * place the racer through its transform, step the world so that the overlap is worked out, then
 * read the events both sides logged. Between them they cover the exact shapes, a pass through the
 * zone, colliders that vanish or come back while inside, callbacks that destroy objects, and the
 * order of reports.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ll::test {
namespace {

class TriggerTest : public PhysicsFixture {
 protected:
  // A unit trigger cube at the origin and a racer capsule (radius 0.5, height 2) beside it.
  void SetUp() override {
    zone = &Box("zone", Vector3(0.0f), Vector3(1.0f), true);
    zoneLog = &LogOn(*zone);
    racer = &CapsuleBody("racer", Vector3(5.0f, 0.0f, 0.0f));
    racerLog = &LogOn(racer->gameObject());
    // One step with the racer well away, its near side at x = 4.5 and the zone's face at 0.5, so
    // the tests start from a settled world without an overlap.
    Step();
  }
  void MoveRacer(Vector3 position) { racer->transform().setPosition(position); }

  GameObject* zone = nullptr;
  ContactLog* zoneLog = nullptr;
  Rigidbody* racer = nullptr;
  ContactLog* racerLog = nullptr;
};

// The name becomes the end of the test's name, so it must be unique within the table and hold only
// letters, digits and underscores.
struct OverlapCase {
  const char* name;
  Vector3 racerPosition;
  bool overlaps;
};

class TriggerOverlapTest : public TriggerTest, public ::testing::WithParamInterface<OverlapCase> {};

// The capsule's vertical axis against the cube's vertical edge at (0.5, 0.5): the distance
// between them decides, not the boxes around the shapes. At 0.86 the gap is 9 mm, at 0.85 the
// overlap 5 mm.
TEST_P(TriggerOverlapTest, EntersOnlyWhenTheShapesThemselvesOverlap) {
  MoveRacer(GetParam().racerPosition);
  // Several steps in the same place also show that a lasting overlap is reported once and not once
  // per step.
  Step(3);
  const int expected = GetParam().overlaps ? 1 : 0;
  EXPECT_EQ(zoneLog->Count("enter racer"), expected);
  EXPECT_EQ(racerLog->Count("enter zone"), expected);
  EXPECT_EQ(zoneLog->Count("exit racer"), 0);
}

// Distances are taken from the cube's edge at 0.5. At 0.95 the bounds overlap, but the axis is
// 0.45 × 1.414 = 0.636 away, beyond the radius of 0.5. At 0.86 it is 0.509 and still misses; at
// 0.85 it is 0.495 and enters.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerOverlapTest,
                         ::testing::Values(OverlapCase{"far", Vector3(5.0f, 0.0f, 0.0f), false},
                                           OverlapCase{"boundsOverlapAtCorner", Vector3(0.95f, 0.0f, 0.95f), false},
                                           OverlapCase{"withinAHairOfCorner", Vector3(0.86f, 0.0f, 0.86f), false},
                                           OverlapCase{"cutsCornerByAHair", Vector3(0.85f, 0.0f, 0.85f), true},
                                           OverlapCase{"cutsCorner", Vector3(0.8f, 0.0f, 0.8f), true},
                                           OverlapCase{"throughFace", Vector3(0.9f, 0.0f, 0.0f), true},
                                           OverlapCase{"inside", Vector3(0.0f), true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TriggerTest, EntersOnceAndLeavesOnceWhilePassingThrough) {
  // The racer runs through the zone by direct steps, as the game moves racers.
  for (int i = 0; i < 50; ++i) {
    // Fifty moves of 0.2 carry the racer from x = 5 to x = -5. It overlaps the zone while its
    // centre is within 1 of the origin, about ten steps in a row, yet one enter and one exit are
    // expected.
    racer->transform().Translate(Vector3(-0.2f, 0.0f, 0.0f));
    Step();
  }
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter racer", "exit racer"}));
  EXPECT_EQ(racerLog->events, (std::vector<std::string>{"enter zone", "exit zone"}));
}

TEST_F(TriggerTest, StaticColliderNeverTriggersAStaticZone) {
  // The crate's centre lies inside the zone, so the shapes do overlap; what keeps the log empty is
  // that neither object has a moving body.
  Box("crate", Vector3(0.2f, 0.0f, 0.0f));
  Step(3);
  EXPECT_TRUE(zoneLog->events.empty());
}

enum class Removal { DisableCollider, DestroyCollider, DeactivateObject, DestroyObject };

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(TriggerRemovalTest, ColliderThatGoesAwayInsideSendsNoLeave) {
  MoveRacer(Vector3(0.0f));
  Step();
  // Without this first enter, the missing exit below would prove nothing.
  ASSERT_EQ(zoneLog->Count("enter racer"), 1);
  auto& capsule = *racer->GetComponent<CapsuleCollider>();
  switch (GetParam()) {
    case Removal::DisableCollider: capsule.setEnabled(false); break;
    case Removal::DestroyCollider: Object::Destroy(capsule); break;
    case Removal::DeactivateObject: racer->gameObject().SetActive(false); break;
    case Removal::DestroyObject: Object::Destroy(racer->gameObject()); break;
  }
  Step(3);
  EXPECT_EQ(zoneLog->Count("exit racer"), 0);
  // The enter from before the removal stays the only event, so the removal must not cause a second
  // enter either.
  EXPECT_EQ(zoneLog->events.size(), 1u);
}

// No name generator is given, so the cases are numbered 0 to 3 in this order.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerRemovalTest,
                         ::testing::Values(Removal::DisableCollider, Removal::DestroyCollider,
                                           Removal::DeactivateObject, Removal::DestroyObject));

TEST_F(TriggerTest, ReenabledInsideEntersAgainAndLaterLeaves) {
  MoveRacer(Vector3(0.0f));
  Step();
  auto& capsule = *racer->GetComponent<CapsuleCollider>();
  capsule.setEnabled(false);
  Step(2);
  capsule.setEnabled(true);
  Step(2);
  MoveRacer(Vector3(5.0f, 0.0f, 0.0f));
  Step(2);
  // Switching the collider off ends the overlap without a word, so the second enter follows the
  // first directly. Only moving out with the collider on gives an exit.
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter racer", "enter racer", "exit racer"}));
}

TEST_F(TriggerTest, DisabledZoneSendsNothingAndEntersAgainWhenBack) {
  MoveRacer(Vector3(0.0f));
  Step();
  zone->GetComponent<BoxCollider>()->setEnabled(false);
  Step(2);
  // The racer gets no exit when the zone is the side that goes away, just as the zone gets none
  // when the racer's collider does.
  EXPECT_EQ(racerLog->events, (std::vector<std::string>{"enter zone"}));
  zone->GetComponent<BoxCollider>()->setEnabled(true);
  Step();
  EXPECT_EQ(racerLog->events, (std::vector<std::string>{"enter zone", "enter zone"}));
}

TEST_F(TriggerTest, CallbackThatDestroysBothSidesIsSafe) {
  // Both objects are destroyed while the enter is still being delivered, so the code that sends
  // reports must cope with either side going away under it.
  zoneLog->onTriggerEnter = [&](Collider& other) {
    Object::Destroy(other.gameObject());
    Object::Destroy(*zone);
  };
  MoveRacer(Vector3(0.0f));
  Step(3);
  EXPECT_EQ(scene->Find("racer"), nullptr);
  EXPECT_EQ(scene->Find("zone"), nullptr);
}

TEST_F(TriggerTest, ReportsComeInColliderCreationOrder) {
  Box("second", Vector3(0.0f, 0.0f, 3.0f), Vector3(1.0f), true);
  // Re-adding the first zone makes its Bullet object the newest; its collider stays the oldest.
  zone->GetComponent<BoxCollider>()->setEnabled(false);
  zone->GetComponent<BoxCollider>()->setEnabled(true);
  Step();
  // Both enters are noted on the racer's side, because one list then shows the order across the
  // two zones.
  std::vector<std::string> order;
  racerLog->onTriggerEnter = [&](Collider& other) { order.push_back(other.gameObject().name()); };
  // One long racer overlapping both zones in the same step.
  racer->GetComponent<CapsuleCollider>()->direction = 2;
  racer->GetComponent<CapsuleCollider>()->height = 6.0f;
  // Lying along z with height 6 and centred at 1.5, the capsule spans -1.5 to 4.5. That covers the
  // zones at -0.5 to 0.5 and 2.5 to 3.5, so both enters fall in one step.
  MoveRacer(Vector3(0.0f, 0.0f, 1.5f));
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"zone", "second"}));
}

}  // namespace
}  // namespace ll::test
