#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace ll {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class Scene;

// Something attached to a game object. Engine components (bodies, colliders, animators, …)
// use the four life-cycle hooks; scriptable behaviour derives from `Behaviour`.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // A disabled component keeps its state but receives no updates or events.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 protected:
  Component() = default;
  // Called once, when the object is created (or first becomes active).
  virtual void Awake() {}
  // Called whenever the component becomes active and enabled, and its counterpart.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Called once when the component is destroyed (after OnDisable when it was enabled).
  virtual void OnDestroy() {}

  void RequestDestroy() override;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledNotified_ = false;  // OnEnable sent and not yet matched by OnDisable
};

// The scriptable component: the update hooks, contact callbacks, timed routines and delayed calls.
class Behaviour : public Component {
 public:
  // Starts a timed routine hosted by this behaviour's object; it runs at once up to its first
  // wait. It ends when this object is disabled or destroyed.
  void StartCoroutine(Routine&& routine);
  // Ends every routine hosted by this behaviour.
  void StopAllCoroutines();

  // Calls `call` after `seconds` of game time, unless this behaviour is destroyed first.
  void Invoke(std::function<void()> call, float seconds);
  void CancelInvoke();

  bool started() const { return started_; }

  // Hooks, public so that the engine's loop and physics can reach them.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

 private:
  friend class Scene;
  bool started_ = false;
};

}  // namespace ll

// GameObject.h completes the component look-ups declared above.
#include "engine/core/GameObject.h"
