#include "engine/physics/LeanDynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace ll {

bool LeanDynamicsWorld::Spins(const btRigidBody& body) {
  const btVector3& spin = body.getAngularVelocity();
  return spin.x() != 0 || spin.y() != 0 || spin.z() != 0;
}

void LeanDynamicsWorld::Advance(btRigidBody& body, btScalar timeStep, btTransform& advanced) {
  if (Spins(body)) {
    body.predictIntegratedTransform(timeStep, advanced);
    return;
  }
  const btTransform& pose = body.getWorldTransform();
  advanced.setBasis(pose.getBasis());
  advanced.setOrigin(pose.getOrigin() + body.getLinearVelocity() * timeStep);
}

void LeanDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (body.isStaticOrKinematicObject()) continue;
    // Velocities are integrated by the solver, not here. Undamped bodies would be scaled by
    // pow(1, dt) twice.
    if (body.getLinearDamping() != 0 || body.getAngularDamping() != 0) body.applyDamping(timeStep);
    Advance(body, timeStep, body.getInterpolationWorldTransform());
  }
}

void LeanDynamicsWorld::integrateTransforms(btScalar timeStep) {
  if (getDispatchInfo().m_useContinuous || m_applySpeculativeContactRestitution) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    return;
  }
  btTransform advanced;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    body.setHitFraction(1);
    if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
    Advance(body, timeStep, advanced);
    if (Spins(body) || !body.getAngularFactor().isZero()) {
      body.proceedToTransform(advanced);
      continue;
    }
    // Bullet's own move, less refreshing the world inertia tensor: a body that cannot turn never
    // uses it.
    body.setInterpolationWorldTransform(advanced);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.setWorldTransform(advanced);
  }
}

void LeanDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  if (getDispatchInfo().m_useContinuous) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  // No predictive contacts are made without continuous collision; any from before it was
  // turned off are dropped, as Bullet's own pass would.
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

}  // namespace ll
