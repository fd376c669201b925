#include "engine/physics/LeanDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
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

bool LeanDynamicsWorld::Rests(const btCollisionObject& object) { return object.isStaticObject() && !object.isActive(); }

void LeanDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  wakefulStale_ = true;
}

void LeanDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  btDiscreteDynamicsWorld::removeCollisionObject(object);
  wakefulStale_ = true;
}

void LeanDynamicsWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  wakefulStale_ = true;
}

const btAlignedObjectArray<btCollisionObject*>& LeanDynamicsWorld::Wakeful() {
  if (!wakefulStale_) return wakeful_;
  wakefulStale_ = false;
  wakeful_.resize(0);
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    if (!Rests(*m_collisionObjects[i])) wakeful_.push_back(m_collisionObjects[i]);
  }
  return wakeful_;
}

int LeanDynamicsWorld::wakefulCount() { return Wakeful().size(); }

// Bullet's pass: resting objects are asleep, and only awake ones are refreshed.
void LeanDynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  const auto& wakeful = Wakeful();
  for (int i = 0; i < wakeful.size(); ++i) {
    if (wakeful[i]->isActive()) updateSingleAabb(wakeful[i]);
  }
}

// Bullet's pass: only kinematic rigid bodies keep a state, and no resting object is one.
void LeanDynamicsWorld::saveKinematicState(btScalar timeStep) {
  const auto& wakeful = Wakeful();
  for (int i = 0; i < wakeful.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(wakeful[i]);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
      body->saveKinematicState(timeStep);
    }
  }
}

// Bullet's island pass, numbering the same bodies in the same order: static and kinematic
// objects take no number, so skipping resting ones changes none. Bullet's pass would set a
// resting object's island tag and companion to the values they never leave (-1, and below 0).
// Constraints and predictive contacts, which the engine does not use, keep Bullet's own pass.
void LeanDynamicsWorld::calculateSimulationIslands() {
  if (m_constraints.size() > 0 || m_predictiveManifolds.size() > 0) {
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    return;
  }
  const auto& wakeful = Wakeful();
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  int numbered = 0;
  for (int i = 0; i < wakeful.size(); ++i) {
    btCollisionObject& object = *wakeful[i];
    if (!object.isStaticOrKinematicObject()) object.setIslandTag(numbered++);
    object.setCompanionId(-1);
    object.setHitFraction(1);
  }
  islands.initUnionFind(numbered);
  islands.findUnions(getDispatcher(), this);
  btUnionFind& unions = islands.getUnionFind();
  numbered = 0;
  for (int i = 0; i < wakeful.size(); ++i) {
    btCollisionObject& object = *wakeful[i];
    if (object.isStaticOrKinematicObject()) {
      object.setIslandTag(-1);
      object.setCompanionId(-2);
      continue;
    }
    object.setIslandTag(unions.find(numbered));
    unions.getElement(numbered).m_sz = object.getWorldArrayIndex();
    object.setCompanionId(-1);
    ++numbered;
  }
}

}  // namespace ll
