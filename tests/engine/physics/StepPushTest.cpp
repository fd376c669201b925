#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ll::test {
namespace {

constexpr float kRunSpeed = 4.0f;  // units/s along +Z
constexpr float kWallZ = 3.0f;     // units, the wall's centre when it stands in the racer's way
constexpr int kFillers = 30;       // far more static pieces than the slice re-read in one step

// Keeps its body running along +Z, as a racer's own step does.
class RunForward : public Behaviour {
 public:
  void FixedUpdate() override {
    Rigidbody* body = GetComponent<Rigidbody>();
    const Vector3 v = body->velocity();
    body->setVelocity({v.x, v.y, kRunSpeed});
  }
};

// A floor, a wall, one racer running at it, and course pieces far off so that the pieces take
// turns at having their colliders re-read: what the world sees of a moved piece does not hang on
// its turn coming.
class StepPushTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    Floor();
    for (int i = 0; i < kFillers; ++i) Box("filler" + std::to_string(i), {30.0f, 0.5f, 2.0f * static_cast<float>(i)});
    wall = &Box("wall", {0.0f, 1.0f, kWallZ}, {4.0f, 2.0f, 1.0f});
    wallBox = wall->GetComponent<BoxCollider>();
    Rigidbody& body = CapsuleBody("racer", {0.0f, 1.0f, 0.0f}, true);
    racer = &body.gameObject();
    racer->AddComponent<RunForward>();
    contacts = &LogOn(*racer);
  }

  float RacerZ() const { return racer->transform().position().z; }
  // Distance along +Z from the racer's chest to the first solid, or -1 when nothing is in reach.
  float RayAhead() {
    RaycastHit hit;
    const Vector3 chest = racer->transform().position() + Vector3(0.0f, 0.3f, 0.0f);
    return Physics::Raycast(chest, kForward, hit, 20.0f) ? hit.distance : -1.0f;
  }

  GameObject* wall = nullptr;
  BoxCollider* wallBox = nullptr;
  GameObject* racer = nullptr;
  ContactLog* contacts = nullptr;
};

struct Change {
  const char* name;
  std::function<void(GameObject& wall, BoxCollider& box)> before;  // before the first step
  std::function<void(GameObject& wall, BoxCollider& box)> during;  // between two steps
  bool blocks;                                                     // whether the wall then stands in the racer's way
};

const Change kChanges[] = {
    {"TeleportedIntoThePath",
     [](GameObject& w, BoxCollider&) {
       w.transform().setPosition({15.0f, 1.0f, kWallZ});
     },
     [](GameObject& w, BoxCollider&) {
       w.transform().setPosition({0.0f, 1.0f, kWallZ});
     },
     true},
    {"TeleportedOutOfThePath", nullptr,
     [](GameObject& w, BoxCollider&) {
       w.transform().setPosition({15.0f, 1.0f, kWallZ});
     },
     false},
    {"ColliderEnabled", [](GameObject&, BoxCollider& b) { b.setEnabled(false); },
     [](GameObject&, BoxCollider& b) { b.setEnabled(true); }, true},
    {"ColliderDisabled", nullptr, [](GameObject&, BoxCollider& b) { b.setEnabled(false); }, false},
    {"ObjectReactivated", [](GameObject& w, BoxCollider&) { w.SetActive(false); },
     [](GameObject& w, BoxCollider&) { w.SetActive(true); }, true},
    {"GrownIntoThePath",
     [](GameObject& w, BoxCollider& b) {
       w.transform().setPosition({4.0f, 1.0f, kWallZ});
       b.size = {1.0f, 2.0f, 1.0f};
     },
     [](GameObject&, BoxCollider& b) {
       b.size = {10.0f, 2.0f, 1.0f};
     },
     true},
    {"CentredOutOfThePath", nullptr,
     [](GameObject&, BoxCollider& b) {
       b.center = {10.0f, 0.0f, 0.0f};
     },
     false},
};

void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

class StepPushChangeTest : public StepPushTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StepPushChangeTest, AChangeBetweenStepsReachesTheSimulation) {
  const Change& change = GetParam();
  if (change.before) change.before(*wall, *wallBox);
  Step(5);  // the racer stands and runs, well short of the wall
  ASSERT_LT(RacerZ(), 1.0f);
  change.during(*wall, *wallBox);
  StepFor(2.0f);  // 8 units of running: past the wall unless it stops the racer
  if (change.blocks) {
    EXPECT_LT(RacerZ(), kWallZ - 0.9f) << "stopped at the wall's face";
    EXPECT_EQ(contacts->Count("collide wall"), 1);
  } else {
    EXPECT_GT(RacerZ(), kWallZ + 3.0f) << "ran on through where the wall was";
    EXPECT_EQ(contacts->Count("collide wall"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Wall, StepPushChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StepPushTest, AMovedPieceIsWhereRaysLookAfterTheNextStep) {
  // The racer is held still so that only the wall moves.
  racer->GetComponent<RunForward>()->setEnabled(false);
  Step();
  const float before = RayAhead();
  EXPECT_NEAR(before, kWallZ - 0.5f, 0.01f) << "the wall's near face";
  wall->transform().setPosition({0.0f, 1.0f, kWallZ + 2.0f});
  Step();
  EXPECT_NEAR(RayAhead(), kWallZ + 1.5f, 0.01f) << "moved back by 2 units, seen at the very next step";
  wallBox->setEnabled(false);
  EXPECT_EQ(RayAhead(), -1.0f) << "a disabled piece is gone at once";
  wallBox->setEnabled(true);
  Step();
  EXPECT_NEAR(RayAhead(), kWallZ + 1.5f, 0.01f) << "back where it was left";
  wall->transform().setPosition({0.0f, 1.0f, kWallZ});
  Step();
  EXPECT_NEAR(RayAhead(), before, 1e-5f) << "back in its first place, hit exactly as before";
}

TEST_F(StepPushTest, ARacerTeleportedBetweenStepsCarriesOnFromThere) {
  Step(5);
  racer->transform().setPosition({0.0f, 1.0f, kWallZ + 2.0f});
  Step();
  EXPECT_NEAR(RacerZ(), kWallZ + 2.0f + kRunSpeed * kStep, 0.01f) << "one step on from where it was put";
  racer->transform().setPosition({0.0f, 1.0f, 0.0f});
  StepFor(2.0f);
  EXPECT_LT(RacerZ(), kWallZ - 0.9f) << "put back in front of the wall, it is stopped again";
  EXPECT_EQ(contacts->Count("collide wall"), 1);
}

}  // namespace
}  // namespace ll::test
