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
class LeanDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  static bool Spins(const btRigidBody& body);
  static void Advance(btRigidBody& body, btScalar timeStep, btTransform& advanced);
};

}  // namespace ll
