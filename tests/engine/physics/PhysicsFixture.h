#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {

// Writes down every contact report its object gets, as "enter other", "exit other" and
// "collide other", and can act from inside a callback.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;  // pointers valid only while the other object lives
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionEnter;

  void OnTriggerEnter(Collider& other) override {
    events.push_back("enter " + other.gameObject().name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
  void OnCollisionEnter(const Collision& collision) override {
    events.push_back("collide " + collision.gameObject->name());
    collisions.push_back(collision);
    if (onCollisionEnter) onCollisionEnter(collision);
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event ? 1 : 0;
    return n;
  }
};

// A scene fixture with builders for the few things physics tests need: a floor, walls, boxes
// and capsules. `Step()` runs exactly one frame holding exactly one physics step.
class PhysicsFixture : public SceneFixture {
 protected:
  static constexpr float kStep = 0.02f;

  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) Frame(kStep);
  }
  void StepFor(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  // A static box; the floor's top face is at y = 0.
  GameObject& Box(const std::string& name, Vector3 position, Vector3 size = Vector3(1.0f), bool trigger = false) {
    GameObject& object = scene->CreateGameObject(name);
    object.transform().setPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
  }
  GameObject& Floor() { return Box("floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f)); }

  // A box body; gravity off unless asked, so tests see only what they do.
  Rigidbody& BoxBody(const std::string& name, Vector3 position, bool gravity = false, float mass = 1.0f) {
    GameObject& object = Box(name, position);
    auto& body = object.AddComponent<Rigidbody>();
    body.useGravity = gravity;
    body.mass = mass;
    return body;
  }

  // A racer-like capsule: radius 0.5, height 2, rotation frozen.
  Rigidbody& CapsuleBody(const std::string& name, Vector3 position, bool gravity = false) {
    GameObject& object = scene->CreateGameObject(name);
    object.transform().setPosition(position);
    object.AddComponent<CapsuleCollider>();
    auto& body = object.AddComponent<Rigidbody>();
    body.useGravity = gravity;
    body.constraints = RigidbodyConstraints::FreezeRotation;
    return body;
  }

  ContactLog& LogOn(GameObject& object) { return object.AddComponent<ContactLog>(); }
};

}  // namespace ll::test
