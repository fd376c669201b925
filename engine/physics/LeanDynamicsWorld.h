#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace ll {

// Bullet's discrete dynamics world with the integration a game like ours needs and no more.
// Bodies that are not spinning (every racer: their rotation is frozen) move by their velocity
// alone, where Bullet turns each pose into a quaternion and back three times a step; and with
// continuous collision off, the pass that only looks for fast movers is skipped. Spinning bodies,
// continuous collision and speculative restitution keep Bullet's own code. Bodies without damping
// skip the damping pass: the engine never turns on Bullet's "additional damping", which that pass
// would also apply.
//
// Resting objects (static and asleep: a course's pieces) stay in Bullet's object array, so every
// index and order Bullet derives from it is as before, but the passes that walk that array every
// step (bounds, kinematic states, islands) walk a list of the others instead: a long course costs
// those passes nothing. The list is made again after objects are added or removed. Nothing wakes a
// static object (Bullet's activate() refuses them), and their bounds are refreshed by whoever
// moves them, as before.
class LeanDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bullet's own defaults.
  void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;
  void updateAabbs() override;

  // Objects the per-step passes visit, in the order of Bullet's array.
  int wakefulCount();

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void calculateSimulationIslands() override;
  void saveKinematicState(btScalar timeStep) override;

 private:
  static bool Spins(const btRigidBody& body);
  static void Advance(btRigidBody& body, btScalar timeStep, btTransform& advanced);
  static bool Rests(const btCollisionObject& object);
  const btAlignedObjectArray<btCollisionObject*>& Wakeful();

  btAlignedObjectArray<btCollisionObject*> wakeful_;
  bool wakefulStale_ = true;
};

}  // namespace ll
