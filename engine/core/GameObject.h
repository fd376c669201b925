#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace ll {

class Component;
class Scene;

// A named object of a scene with a transform, a tag, a layer and components.
class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  // Layer 0..31; physics ray casts filter by a mask of layers.
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Counts layer changes of every object of this thread, so a cache keyed by layers can tell it is
  // out of date.
  static std::uint64_t layerChanges() { return layerChanges_; }

  // Own flag, and whether this object and all its ancestors are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Adds a component. Inside a scene build or a template instantiation its Awake waits for the
  // build to finish, so the builder can set its fields first; otherwise it runs at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      static_cast<Behaviour&>(ref).hooks_ = Behaviour::HooksOverriddenBy<T>();
    }
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->isDestroyRequested()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyRequested()) found.push_back(t);
    }
    return found;
  }

  // This object first, then its descendants depth-first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene-wide look-up of an active object by name (first in creation order), like the engines
  // designers know; searches the active scene, then the persistent one.
  static GameObject* Find(const std::string& name);

  // Keeps a root object alive across scene loads.
  static void DontDestroyOnLoad(GameObject& object);

 protected:
  void RequestDestroy() override;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy);
  // Recomputes the cached activity after this object's flag or parent changed, and below it as
  // far as it changes: callbacks that the change triggers already read the new state.
  void RefreshActiveInHierarchy();
  void PropagateActivity(bool nowActive);
  void RemoveDestroyedComponents();

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(found, includeInactive);
  }

  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline constinit thread_local std::uint64_t layerChanges_ = 0;  // of this thread's objects
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;      // activeSelf_ of this object and every ancestor, kept current
  bool awaitingBuild_ = false;         // created inside a build that has not finished yet
  std::uint32_t activationEpoch_ = 0;  // bumped on every deactivation; ends hosted routines

 public:
  std::uint32_t activationEpoch() const { return activationEpoch_; }
};

// Look-ups that components forward to their object.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace ll
