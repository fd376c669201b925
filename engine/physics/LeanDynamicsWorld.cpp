#include "engine/physics/LeanDynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace ll {

void LeanDynamicsWorld::Advance(btRigidBody& body, btScalar timeStep, btTransform& advanced) {
  const btVector3& spin = body.getAngularVelocity();
  if (spin.x() != 0 || spin.y() != 0 || spin.z() != 0) {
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
    // Velocities are integrated by the solver, not here.
    body.applyDamping(timeStep);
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
    body.proceedToTransform(advanced);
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
