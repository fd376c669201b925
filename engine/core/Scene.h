#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace ll {

// A per-scene engine service that works in the fixed step (physics is one).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Runs once per fixed step, after every behaviour's FixedUpdate.
  virtual void FixedStep(float deltaTime) = 0;
};

// A set of game objects that is loaded and unloaded together. The scene owns its objects.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLive() const { return live_; }

  // Creates an empty object, optionally as the last child of `parent`.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Creates an object from a template as the last child of `parent`. Its components wake at
  // once; their Start comes before their first update.
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

  // While a build scope is open, Awake and OnEnable of new components wait for its end, so a
  // builder can wire fields first. Scopes nest.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }
    ~BuildScope() { scene_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  // Look-ups over active objects in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (object->isDestroyRequested()) continue;
      if (!includeInactive && !object->activeInHierarchy()) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (object->isDestroyRequested()) continue;
      if (!includeInactive && !object->activeInHierarchy()) continue;
      for (T* t : object->GetComponents<T>()) found.push_back(t);
    }
    return found;
  }
  GameObject* Find(const std::string& name) const;
  std::vector<GameObject*> rootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }

  // Per-scene services such as the physics world, created on first use.
  template <class T>
  T& GetOrAddSystem() {
    if (T* found = FindSystem<T>()) return *found;
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    systems_.emplace_back(typeid(T), std::move(system));
    return ref;
  }
  // A scene holds a handful of systems and rays ask for its physics world dozens of times a step:
  // a walk that compares the types' names by address costs less than hashing a name.
  template <class T>
  T* FindSystem() const {
    for (const auto& [type, system] : systems_) {
      if (type == typeid(T)) return static_cast<T*>(system.get());
    }
    return nullptr;
  }

  // Frame-loop entry points, called by the engine in the documented order.
  void Activate();
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunSystemsFixedStep(float deltaTime);
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  // Sends OnDisable and OnDestroy to everything, then frees it; used when the scene unloads.
  void UnloadAll();

  // Moves a root object (with its descendants) into another scene.
  void TransferRoot(GameObject& root, Scene& destination);

 private:
  friend class GameObject;
  friend class Component;
  void EndBuild();
  void Register(Component& component);
  void WakeObject(GameObject& object);
  void NotifyEnabled(Component& component);
  void NotifyDisabled(Component& component);
  void QueueDestroy(Object& object);
  void DestroyGameObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  bool canWake() const { return live_ && buildDepth_ == 0; }
  template <class Change>
  void ForEachPassList(Change&& change) {
    for (std::vector<Behaviour*>* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) change(*list);
  }

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  int buildDepth_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  // The behaviours each update pass visits, in creation order: only those whose class
  // overrides that hook.
  std::vector<Behaviour*> fixedUpdaters_, updaters_, lateUpdaters_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<GameObject*> pendingWake_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;  // in the order made
};

}  // namespace ll
