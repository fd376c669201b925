#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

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

  // Calls `call` once, `seconds` of game time from now, among the routines due then and in the
  // place a routine started now would resume; it is dropped when this behaviour's object is
  // disabled or destroyed first. Cheaper than a routine that only waits once: nothing to resume.
  void StartTimer(float seconds, TimerCall call);

  // Calls `call` after `seconds` of game time, unless this behaviour is destroyed first.
  void Invoke(std::function<void()> call, float seconds);
  void CancelInvoke();

  bool started() const { return started_; }

  // Its updates only lay out what a drawn frame shows (labels over heads, fading models): while
  // no frame is drawn (a headless race) the update passes skip it.
  bool drawingOnly = false;

  // Hooks, public so that the engine's loop and physics can reach them.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // The update hooks a behaviour class overrides: a scene's passes visit only the behaviours that
  // have something to do in them.
  enum Hook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kEveryHook = 7 };
  template <class T>
  static constexpr std::uint8_t HooksOverriddenBy() {
    using Plain = void (Behaviour::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0 : kFixedUpdateHook) |
           (std::is_same_v<decltype(&T::Update), Plain> ? 0 : kUpdateHook) |
           (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : kLateUpdateHook);
  }

 private:
  friend class Scene;
  friend class GameObject;
  bool started_ = false;
  std::uint8_t hooks_ = kEveryHook;  // set from the class by AddComponent
};

}  // namespace ll

// GameObject.h completes the component look-ups declared above.
#include "engine/core/GameObject.h"
