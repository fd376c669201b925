/*
 * Carries an object through activation, component attachment and destruction. A change of activity
 * first recomputes the cached flags down the tree, then compares old with new, and only then sends
 * callbacks, so these read settled state. Destruction takes two steps: a request marks the whole
 * subtree and queues its top object with the scene, and the destructor later frees the components
 * and cuts the links to children and parent.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace ll {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), transform_(*this) { setName(std::move(name)); }

GameObject::~GameObject() {
  // Components go first, while the object and its transform still exist for their destructors.
  components_.clear();
  std::vector<Transform*> orphans = std::move(transform_.children_);
  transform_.children_.clear();
  for (Transform* child : orphans) {
    // The parent's change count leaves the child's version; start above every value it had.
    child->localVersion_ = child->version() + 1;
    // version() above has to be read while the parent link still stands; with the link cleared
    // first, the parent's share of the count would be lost.
    child->parent_ = nullptr;
    child->owner_.RefreshActiveInHierarchy();
  }
  transform_.DetachFromParent();
}

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of '" + name() + "' is outside 0..31; kept " +
               std::to_string(layer_));
    return;
  }
  if (layer != layer_) ++layerChanges_;
  layer_ = layer;
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent_;
  const bool now = activeSelf_ && (!parent || parent->owner_.activeInHierarchy_);
  // Children derive their flag from this one, so an unchanged value means nothing below can change
  // either and the walk ends here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (Transform* child : transform_.children_) child->owner_.RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the refresh overwrites it. Under an inactive parent it is false before and after,
  // so switching activeSelf_ there sends no callbacks.
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  OnHierarchyActivityMaybeChanged(wasActive);
}

void GameObject::OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy) {
  bool now = activeInHierarchy();
  if (now != wasActiveInHierarchy) PropagateActivity(now);
}

void GameObject::PropagateActivity(bool nowActive) {
  if (destroyRequested_) return;
  if (nowActive) {
    if (scene_->canWake() && !awaitingBuild_) scene_->WakeObject(*this);
  } else {
    ++activationEpoch_;
    for (std::size_t i = 0; i < components_.size(); ++i) scene_->NotifyDisabled(*components_[i]);
  }
  // Children are walked by index: a callback above may have attached new ones.
  for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
    GameObject& child = transform_.children_[i]->owner_;
    // A child with its own flag off was inactive before and stays so; the walk skips it and its
    // subtree.
    if (child.activeSelf_) child.PropagateActivity(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  LL_ASSERT(!c.gameObject_, "a component is attached to a second object");
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
  if (scene_->canWake() && !awaitingBuild_ && activeInHierarchy()) {
    c.awoken_ = true;
    c.Awake();
    // Awake may have disabled the component, deactivated the object or requested destruction, so
    // all three are checked again before the enable callback.
    if (c.enabled_ && activeInHierarchy() && !c.destroyRequested_) scene_->NotifyEnabled(c);
  }
}

void GameObject::RequestDestroy() {
  // A repeated request, or one for an object already marked through its ancestor, is not queued
  // again.
  if (destroyRequested_) return;
  // Everything below dies with it; mark it now so look-ups stop finding it this frame.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    object->destroyRequested_ = true;
    for (auto& c : object->components_) c->destroyRequested_ = true;
    for (Transform* child : object->transform_.children_) stack.push_back(&child->owner_);
  }
  scene_->QueueDestroy(*this);
}

void GameObject::RemoveDestroyedComponents() {
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->destroyRequested_; });
}

GameObject* GameObject::Find(const std::string& name) {
  SceneManager& scenes = Engine::Current().sceneManager();
  if (GameObject* found = scenes.activeScene().Find(name)) return found;
  return scenes.persistentScene().Find(name);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->transform_.parent_) root = &root->transform_.parent_->owner_;
  Engine::Current().sceneManager().KeepAcrossLoads(*root);
}

}  // namespace ll
