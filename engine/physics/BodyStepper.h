#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsBody.h"

class btDiscreteDynamicsWorld;

namespace ll {

class BodyRegistry;
class Transform;

// One fixed step of the bodies: those that game code moved are pushed into Bullet (a teleport
// that keeps the velocity), Bullet steps exactly dt, and the moving bodies are pulled back into
// their transforms and Rigidbody. Keeps the lists of which bodies move, made again whenever the
// registry's bodies change.
class BodyStepper {
 public:
  BodyStepper(BodyRegistry& registry, btDiscreteDynamicsWorld& world, BodyChanges& changes);
  BodyStepper(const BodyStepper&) = delete;
  BodyStepper& operator=(const BodyStepper&) = delete;

  void Step(float deltaTime);
  // The bodies with a Bullet rigid body, in the registry's order, listed afresh if they changed.
  const std::vector<PhysicsBody*>& movers() {
    if (changes_.bodyLists) ListBodies();
    return movers_;
  }

 private:
  void ListBodies();
  void ListStaticsToPush(std::size_t cursor, std::size_t window);
  void PushBody(PhysicsBody& body, float deltaTime, bool checkColliders);
  void PullBody(PhysicsBody& body);

  BodyRegistry& registry_;
  btDiscreteDynamicsWorld& world_;
  BodyChanges& changes_;
  std::vector<PhysicsBody*> movers_;  // bodies with a Bullet rigid body, pushed and pulled every step
  // A static body's transform and the version last seen. The transform belongs to a live object:
  // the lists are made again whenever a collider comes or goes, which an object's end always does.
  struct StaticWatch {
    const Transform* transform = nullptr;
    std::uint64_t version = 0;
    PhysicsBody* body = nullptr;
  };
  std::vector<StaticWatch> statics_;         // the other bodies, whose transforms are checked for moves
  std::vector<PhysicsBody*> staticsToPush_;  // those moved or due a check this step, in registry order
  std::size_t shapeCheckCursor_ = 0;         // first static body whose colliders are re-read next step
};

}  // namespace ll
