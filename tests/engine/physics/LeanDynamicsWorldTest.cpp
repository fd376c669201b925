/*
 * Runs the same scene in Bullet's own discrete world and in LeanDynamicsWorld and requires
 * matching results. The two scenes are templates over the world type, so both worlds get the same
 * bodies in the same order, which the comparison by index relies on. ThrowingRange compares the
 * motion of free and bouncing boxes, and PileCourse compares island numbering when many objects
 * rest. Both are stepped by a fixed 0.02 s, and both take their objects out of the world before
 * these are destroyed.
 */
#include "engine/physics/LeanDynamicsWorld.h"

#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <vector>

namespace ll::test {
namespace {

// One Bullet world on a floor with a thrown box that does not turn and one that spins, built
// either on Bullet's own world or on ours. Both must move their bodies alike.
template <class World>
struct ThrowingRange {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Keeps pointers to the four members above, so it has to be declared after them: members are
  // built in order and destroyed in reverse.
  World world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape floorShape{btVector3(20, 0.5f, 20)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  // Index 0 is the floor, 1 the upright box and 2 the spinning one; the test picks them by these
  // numbers.
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit ThrowingRange(bool continuous) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Switches continuous collision handling in the dispatch info, so both code paths are
    // compared.
    world.getDispatchInfo().m_useContinuous = continuous;
    Add(0, btVector3(0, -0.5f, 0), floorShape);
    btRigidBody& upright = Add(1, btVector3(-3, 2, 0), boxShape);
    // A zero angular factor keeps contacts from turning the box, which the exact check on its
    // basis depends on.
    upright.setAngularFactor(0);
    upright.setLinearVelocity(btVector3(2, 3, 1));
    upright.setDamping(0.2f, 0);
    btRigidBody& spinning = Add(1, btVector3(3, 2, 0), boxShape);
    spinning.setLinearVelocity(btVector3(-1, 2, 0));
    spinning.setAngularVelocity(btVector3(0, 4, 2));
    // Keeps the bodies from falling asleep, so the two worlds go on integrating them through the
    // last step.
    for (auto& body : bodies) body->setActivationState(DISABLE_DEACTIVATION);
  }

  // Mass 0 makes a static body in Bullet, so inertia is computed for moving ones alone. There is
  // no motion state, and poses are read from the body itself.
  btRigidBody& Add(btScalar mass, btVector3 position, btCollisionShape& shape) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(position);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  }

  // The bodies are declared after the world and so are destroyed before it; without this the world
  // would be left with dangling pointers.
  ~ThrowingRange() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  void Run(int steps) {
    // With 0 substeps Bullet takes the given time as one single step, with no leftover time or
    // interpolation that could blur the comparison.
    for (int i = 0; i < steps; ++i) world.stepSimulation(0.02f, 0, 0.02f);
  }
};

void ExpectSamePose(const btRigidBody& ours, const btRigidBody& bullets, const char* which) {
  const btVector3 gap = ours.getWorldTransform().getOrigin() - bullets.getWorldTransform().getOrigin();
  EXPECT_LT(gap.length(), 1e-3f) << which;
  const btScalar alignment = ours.getWorldTransform().getRotation().dot(bullets.getWorldTransform().getRotation());
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared: 1 means equal orientation.
  EXPECT_NEAR(std::abs(alignment), 1.0f, 1e-4f) << which;
  EXPECT_LT((ours.getLinearVelocity() - bullets.getLinearVelocity()).length(), 1e-3f) << which;
}

class LeanDynamicsWorldTest : public ::testing::TestWithParam<bool> {};

TEST_P(LeanDynamicsWorldTest, MovesBodiesAsBulletsOwnWorldDoes) {
  const bool continuous = GetParam();
  ThrowingRange<btDiscreteDynamicsWorld> bullets(continuous);
  ThrowingRange<LeanDynamicsWorld> ours(continuous);
  // In the air, then bouncing and sliding on the floor.
  for (int steps : {10, 40, 100}) {
    // The runs add up, so poses are compared after 10, 50 and 150 steps, that is at 0.2, 1 and 3
    // s.
    bullets.Run(steps);
    ours.Run(steps);
    ExpectSamePose(*ours.bodies[1], *bullets.bodies[1], "upright box");
    ExpectSamePose(*ours.bodies[2], *bullets.bodies[2], "spinning box");
  }
  // The floor's top is at 0 and the box is 0.5 from centre to face, so it rests near 0.5.
  EXPECT_LT(ours.bodies[1]->getWorldTransform().getOrigin().y(), 0.6f) << "the box fell and landed";
  // Compared without tolerance: integrating a body that cannot turn must not add even rounding to
  // its basis.
  EXPECT_EQ(ours.bodies[1]->getWorldTransform().getBasis(), btMatrix3x3::getIdentity())
      << "a body that does not turn keeps its pose exactly";
}

// Two piles of boxes (two islands, one touching box each), a kinematic box and a course of
// resting pieces, some of which are taken out and put back, which shuffles Bullet's object array.
template <class World>
struct PileCourse {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape pieceShape{btVector3(2, 0.5f, 2)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> pieces;
  std::vector<std::unique_ptr<btRigidBody>> boxes;

  PileCourse() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Pieces are 4 long and 4 apart, so they form an unbroken course with its top at 0.
    for (int i = 0; i < 12; ++i) AddPiece(btVector3(0, -0.5f, 4.0f * static_cast<float>(i)));
    for (int pile = 0; pile < 2; ++pile) {
      for (int level = 0; level < 3; ++level) {
        // Levels stand at 0.5, 1.5 and 2.5, each shifted by 0.1. The piles are 8 apart and share
        // no box, which keeps them separate islands.
        AddBox(1, btVector3(0.1f * static_cast<float>(level), 0.5f + static_cast<float>(level),
                            8.0f * static_cast<float>(pile)));
      }
    }
    // Mass 0 made this box static; the call replaces that flag after the box has joined the world.
    // It hangs above the course, clear of both piles.
    AddBox(0, btVector3(0, 3, 20)).setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    // Removal moves the last object into the gap, so the world's order no longer follows the order
    // of adding. Piece 3 stays out, while piece 0 returns because the first pile stands on it.
    for (int i : {3, 0, 7}) world.removeCollisionObject(pieces[static_cast<std::size_t>(i)].get());
    for (int i : {0, 7}) world.addCollisionObject(pieces[static_cast<std::size_t>(i)].get());
    for (int i = 12; i < 20; ++i) AddPiece(btVector3(20, -0.5f, 4.0f * static_cast<float>(i)));
  }

  void AddPiece(btVector3 position) {
    auto piece = std::make_unique<btCollisionObject>();
    piece->setCollisionShape(&pieceShape);
    piece->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Marks the piece as resting, the state that LeanDynamicsWorld is expected to leave out of its
    // wakeful count.
    piece->setActivationState(ISLAND_SLEEPING);
    piece->getWorldTransform().setOrigin(position);
    world.addCollisionObject(piece.get());
    pieces.push_back(std::move(piece));
  }

  btRigidBody& AddBox(btScalar mass, btVector3 position) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) boxShape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &boxShape, inertia);
    info.m_startWorldTransform.setOrigin(position);
    boxes.push_back(std::make_unique<btRigidBody>(info));
    boxes.back()->setActivationState(DISABLE_DEACTIVATION);
    boxes.back()->setAngularFactor(0);
    world.addRigidBody(boxes.back().get());
    return *boxes.back();
  }

  ~PileCourse() {
    // Goes by the world's own list, since piece 3 is no longer in it. Counting down means the
    // object moved into a gap is one that has already been dealt with.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
      world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  }
};

TEST(LeanDynamicsWorldRestingTest, NumbersIslandsAsBulletDoesWithoutVisitingRestingPieces) {
  PileCourse<btDiscreteDynamicsWorld> bullets;
  PileCourse<LeanDynamicsWorld> ours;
  // Checked before the first step: the count has to be right from adding and removing alone.
  EXPECT_EQ(ours.world.wakefulCount(), 7) << "six boxes and the kinematic one; no resting piece";
  for (int step = 0; step < 30; ++step) {
    bullets.world.stepSimulation(0.02f, 0, 0.02f);
    ours.world.stepSimulation(0.02f, 0, 0.02f);
  }
  btUnionFind& bulletsIslands = bullets.world.getSimulationIslandManager()->getUnionFind();
  btUnionFind& ourIslands = ours.world.getSimulationIslandManager()->getUnionFind();
  // Must hold before the loop, which uses one length to index both lists.
  ASSERT_EQ(ourIslands.getNumElements(), bulletsIslands.getNumElements());
  for (int i = 0; i < ourIslands.getNumElements(); ++i) {
    EXPECT_EQ(ourIslands.getElement(i).m_id, bulletsIslands.getElement(i).m_id) << i;
    EXPECT_EQ(ourIslands.getElement(i).m_sz, bulletsIslands.getElement(i).m_sz) << i;
  }
  for (std::size_t i = 0; i < ours.boxes.size(); ++i) {
    EXPECT_EQ(ours.boxes[i]->getIslandTag(), bullets.boxes[i]->getIslandTag()) << "box " << i;
    ExpectSamePose(*ours.boxes[i], *bullets.boxes[i], "box");
  }
  // Covers piece 3 as well, which is outside the world; -1 means the object belongs to no island.
  for (std::size_t i = 0; i < ours.pieces.size(); ++i) EXPECT_EQ(ours.pieces[i]->getIslandTag(), -1) << "piece " << i;
  // Its centre starts at 2.5, so a value above 2.6 would mean the pile had been pushed apart.
  EXPECT_LT(ours.boxes[2]->getWorldTransform().getOrigin().y(), 2.6f) << "the top box sits on the pile";
}

// The lambda turns the flag into a word for the test's name, so a failure shows which mode it came
// from.
INSTANTIATE_TEST_SUITE_P(Collision, LeanDynamicsWorldTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Continuous" : "Discrete"; });

}  // namespace
}  // namespace ll::test
