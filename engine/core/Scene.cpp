/*
 * Owns a scene's game objects and drives their components from waking to destruction. New objects
 * wait in `pendingWake_` until the scene is live and no build scope is open; then Awake and
 * OnEnable run, and behaviours queue for Start. The update passes walk lists of raw pointers and
 * skip whatever is not started or not active. Destruction is queued by id and carried out in
 * `FlushDestroyed`, which takes the pointers out of those lists before the objects are freed.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ll {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { UnloadAll(); }

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  // Objects made while waking is held back are recorded here for `EndBuild`, in creation order.
  if (!canWake()) {
    object.awaitingBuild_ = true;
    pendingWake_.push_back(&object);
  }
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Transform* parent) {
  // The scope closes on return, so the components wake after `Build` has wired them and before the
  // caller gets the object, unless an outer scope is open or the scene is not live.
  BuildScope scope(*this);
  GameObject& root = CreateGameObject(prefab.name(), parent);
  prefab.Build(root);
  return root;
}

void Scene::EndBuild() {
  --buildDepth_;
  // Only the end of the outermost scope in a live scene goes on; inner ones just lower the depth.
  if (!canWake()) return;
  // Wake in creation order; anything created while waking is live already and wakes itself.
  std::vector<GameObject*> waking;
  // Swapped out first, so a callback that opens a scope of its own fills a fresh list and not the
  // one being walked.
  waking.swap(pendingWake_);
  for (GameObject* object : waking) object->awaitingBuild_ = false;
  for (GameObject* object : waking) {
    if (!object->isDestroyRequested() && object->activeInHierarchy()) WakeObject(*object);
  }
}

void Scene::Activate() {
  if (live_) return;
  live_ = true;
  // Poses as a build scope, so `EndBuild` brings the depth back and wakes everything created
  // before the scene went live. Inside an open scope, the waking waits for that scope.
  ++buildDepth_;
  EndBuild();
}

void Scene::Register(Component& component) {
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (!behaviour) return;
  if (behaviour->hooks_ & Behaviour::kFixedUpdateHook) fixedUpdaters_.push_back(behaviour);
  if (behaviour->hooks_ & Behaviour::kUpdateHook) updaters_.push_back(behaviour);
  if (behaviour->hooks_ & Behaviour::kLateUpdateHook) lateUpdaters_.push_back(behaviour);
}

void Scene::WakeObject(GameObject& object) {
  auto& components = object.components_;
  // By index, because an Awake or OnEnable may add components and grow the list.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.destroyRequested_ || !object.activeInHierarchy()) continue;
    if (!c.awoken_) {
      // Set before the call, so a wake triggered from inside Awake doesn't run it a second time.
      c.awoken_ = true;
      c.Awake();
    }
    // Checked again because Awake may have disabled or destroyed the component or deactivated its
    // object.
    if (c.enabled_ && !c.destroyRequested_ && object.activeInHierarchy()) NotifyEnabled(c);
  }
}

// `enabledNotified_` pairs the calls: OnEnable isn't repeated without an OnDisable between, and
// OnDisable goes only to components that had OnEnable.
void Scene::NotifyEnabled(Component& component) {
  if (component.enabledNotified_) return;
  component.enabledNotified_ = true;
  component.OnEnable();
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component); behaviour && !behaviour->started_) {
    // Enabling, disabling and enabling again before the first Start lists a behaviour twice;
    // `RunPendingStarts` skips the second entry by `started_`.
    pendingStart_.push_back(behaviour);
  }
}

void Scene::NotifyDisabled(Component& component) {
  if (!component.enabledNotified_) return;
  component.enabledNotified_ = false;
  component.OnDisable();
}

GameObject* Scene::Find(const std::string& name) const {
  for (const auto& object : objects_) {
    if (!object->isDestroyRequested() && object->activeInHierarchy() && object->name() == name) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (!object->transform().parent() && !object->isDestroyRequested()) roots.push_back(object.get());
  }
  return roots;
}

void Scene::RunPendingStarts() {
  // A Start may enable further behaviours, so this repeats until none are left, and those start in
  // the same call.
  while (!pendingStart_.empty()) {
    std::vector<Behaviour*> starting;
    starting.swap(pendingStart_);
    for (Behaviour* behaviour : starting) {
      // An inactive behaviour leaves the queue here unstarted; `NotifyEnabled` queues it again
      // when it is next enabled.
      if (behaviour->started_ || !behaviour->isActiveAndEnabled()) continue;
      behaviour->started_ = true;
      behaviour->Start();
    }
  }
}

namespace {
// The update passes walk their list by index up to the size it had when the pass began:
// behaviours created during a pass join from the next one.
void RunPass(const std::vector<Behaviour*>& list, void (Behaviour::*hook)()) {
  const bool drawing = Engine::Current().drawsFrames();
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    // Tested right before each call, so a behaviour disabled by an earlier hook of the same pass
    // is skipped.
    if (b->started() && b->isActiveAndEnabled() && (drawing || !b->drawingOnly)) (b->*hook)();
  }
}
}  // namespace

void Scene::RunFixedUpdate() { RunPass(fixedUpdaters_, &Behaviour::FixedUpdate); }

void Scene::RunSystemsFixedStep(float deltaTime) {
  // In the order they were made; by index, so a system made during a step joins the walk safely.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep(deltaTime);
}

void Scene::RunUpdate() { RunPass(updaters_, &Behaviour::Update); }

void Scene::RunLateUpdate() { RunPass(lateUpdaters_, &Behaviour::LateUpdate); }

void Scene::QueueDestroy(Object& object) { destroyQueue_.push_back(object.id()); }

void Scene::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty()) {
    std::vector<ObjectId> queue;
    queue.swap(destroyQueue_);
    for (ObjectId id : queue) {
      Object* object = ObjectRegistry::Resolve(id);
      // An id may be queued twice, or its object may have been freed with a parent earlier in the
      // batch.
      if (!object) continue;
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(*go);
      } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*component);
      }
    }
  }
}

void Scene::DestroyGameObjectNow(GameObject& root) {
  std::vector<GameObject*> subtree{&root};
  // The list grows while it is walked, which collects all descendants, parents before children.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform_.children_) subtree.push_back(&child->owner_);
  }
  // The whole subtree gets OnDisable before any part of it gets OnDestroy.
  for (GameObject* object : subtree) {
    for (auto& c : object->components_) NotifyDisabled(*c);
  }
  for (GameObject* object : subtree) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component& c = *object->components_[i];
      if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
      }
    }
  }
  // Only the root has a parent that survives, so only it needs detaching.
  root.transform_.DetachFromParent();
  std::unordered_set<const GameObject*> dying(subtree.begin(), subtree.end());
  auto ownedByDying = [&](const Component* c) { return dying.count(c->gameObject_) != 0; };
  ForEachPassList([&](std::vector<Behaviour*>& list) { std::erase_if(list, ownedByDying); });
  std::erase_if(pendingStart_, ownedByDying);
  std::erase_if(pendingWake_, [&](GameObject* o) { return dying.count(o) != 0; });
  // Free the deepest objects first so no transform ever points at a freed parent.
  std::vector<std::unique_ptr<GameObject>> freed;
  for (auto& owned : objects_) {
    if (dying.count(owned.get())) freed.push_back(std::move(owned));
  }
  // Closes the emptied slots before anything is freed, and keeps the survivors in creation order.
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  std::reverse(freed.begin(), freed.end());
  freed.clear();
}

// The order matters: callbacks first, then the scene's raw pointers go, and only then does the
// game object drop the component.
void Scene::DestroyComponentNow(Component& component) {
  NotifyDisabled(component);
  if (component.awoken_) {
    component.awoken_ = false;
    component.OnDestroy();
  }
  // Each pass lists a behaviour once at most (Register runs once per component).
  ForEachPassList([&](std::vector<Behaviour*>& list) {
    [[maybe_unused]] const auto removed = std::erase(list, &component);
    LL_ASSERT(removed <= 1, "a behaviour was listed twice in one update pass");
  });
  std::erase(pendingStart_, &component);
  component.gameObject_->RemoveDestroyedComponents();
}

void Scene::UnloadAll() {
  for (auto& object : objects_) {
    for (auto& c : object->components_) NotifyDisabled(*c);
  }
  // By index with the size read anew each time, so objects created by an OnDestroy are reached
  // too.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    for (std::size_t j = 0; j < objects_[i]->components_.size(); ++j) {
      Component& c = *objects_[i]->components_[j];
      if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
      }
    }
  }
  ForEachPassList([](std::vector<Behaviour*>& list) { list.clear(); });
  pendingStart_.clear();
  pendingWake_.clear();
  destroyQueue_.clear();
  // Children before parents, for the same reason as above.
  while (!objects_.empty()) objects_.pop_back();
  // Systems go last, so `FindSystem` still works while the objects are being freed.
  systems_.clear();
}

// Moves ownership and pass entries without sending any callback, so components keep their awake
// and started state. Moved entries join the end of the destination's lists in their old relative
// order. `destination` must be a different scene, as the loop over `objects_` appends to the
// destination's own list.
void Scene::TransferRoot(GameObject& root, Scene& destination) {
  LL_ASSERT(&root.scene() == this && !root.transform().parent(), "only a root of this scene can move to another");
  std::vector<GameObject*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform_.children_) subtree.push_back(&child->owner_);
  }
  std::unordered_set<const GameObject*> moving(subtree.begin(), subtree.end());
  auto ownedByMoving = [&](const Component* c) { return moving.count(c->gameObject_) != 0; };
  auto move = [&](std::vector<Behaviour*>& from, std::vector<Behaviour*>& to) {
    for (Behaviour* b : from) {
      if (ownedByMoving(b)) to.push_back(b);
    }
    std::erase_if(from, ownedByMoving);
  };
  move(fixedUpdaters_, destination.fixedUpdaters_);
  move(updaters_, destination.updaters_);
  move(lateUpdaters_, destination.lateUpdaters_);
  move(pendingStart_, destination.pendingStart_);
  for (auto& owned : objects_) {
    if (moving.count(owned.get())) {
      // Updated together with the ownership, so the object's later requests reach its new scene.
      owned->scene_ = &destination;
      destination.objects_.push_back(std::move(owned));
    }
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

}  // namespace ll
