/*
 * Turns build indices into scenes and swaps the active one. A request only records an index;
 * ProcessPendingLoad later builds that scene into staged_ and, once activation is allowed, passes
 * it to SwitchTo, which LoadNow and ResetToEmptyScene reach without waiting. The persistent scene
 * stays in place through every switch and takes in the kept objects.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ll {

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)), active_(std::make_unique<Scene>("Untitled", -1)) {
  persistent_->Activate();
  active_->Activate();
}

SceneManager::~SceneManager() = default;

// The list and the provider exclude each other: setting one clears the other, so Definition has a
// single source to ask.
void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) {
  list_ = std::move(scenes);
  provider_ = nullptr;
}

void SceneManager::SetProvider(Provider provider) {
  provider_ = std::move(provider);
  list_.clear();
}

// An index the source does not cover gives a definition without a build function, which HasScene
// reads as false. With a list of 3, both -1 and 3 end that way.
SceneDefinition SceneManager::Definition(int buildIndex) const {
  if (buildIndex < 0) return {};
  if (provider_) return provider_(buildIndex);
  if (static_cast<std::size_t>(buildIndex) < list_.size()) return list_[buildIndex];
  return {};
}

bool SceneManager::HasScene(int buildIndex) const { return static_cast<bool>(Definition(buildIndex)); }

void SceneManager::LoadScene(int buildIndex) { Engine::Current().sceneManager().RequestLoad(buildIndex, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  Engine::Current().sceneManager().RequestLoad(buildIndex, operation);
  return operation;
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().sceneManager().activeScene(); }

void SceneManager::RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> operation) {
  if (!HasScene(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list; load ignored");
    return;
  }
  // A newer request replaces one that has not switched yet.
  staged_.reset();
  pendingIndex_ = buildIndex;
  // The operation of a replaced request is let go here, so its isDone stays false.
  pendingOperation_ = std::move(operation);
}

std::unique_ptr<Scene> SceneManager::Build(int buildIndex) {
  SceneDefinition definition = Definition(buildIndex);
  auto scene = std::make_unique<Scene>(definition.name, buildIndex);
  Scene::BuildScope scope(*scene);
  definition.build(*scene);
  return scene;
}

void SceneManager::ProcessPendingLoad() {
  if (pendingIndex_ < 0) return;
  // A staged scene survives from call to call while activation is held back, so it is built once
  // however long the wait.
  if (!staged_) {
    staged_ = Build(pendingIndex_);
    if (pendingOperation_) pendingOperation_->progress_ = 0.9f;
  }
  if (pendingOperation_ && !pendingOperation_->allowSceneActivation) return;
  // The request is cleared before the switch, so a load requested while scenes unload or activate
  // stays pending for the next call.
  auto operation = std::move(pendingOperation_);
  pendingIndex_ = -1;
  SwitchTo(std::move(staged_));
  if (operation) {
    operation->progress_ = 1.0f;
    operation->done_ = true;
  }
}

bool SceneManager::LoadNow(int buildIndex) {
  if (!HasScene(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    return false;
  }
  // An immediate load cancels any waiting request, which would otherwise replace this scene later.
  pendingIndex_ = -1;
  pendingOperation_.reset();
  staged_.reset();
  SwitchTo(Build(buildIndex));
  return true;
}

Scene& SceneManager::ResetToEmptyScene(const std::string& name, int buildIndex) {
  SwitchTo(std::make_unique<Scene>(name, buildIndex));
  return *active_;
}

void SceneManager::KeepAcrossLoads(GameObject& root) { keptRoots_.push_back(root.id()); }

void SceneManager::SwitchTo(std::unique_ptr<Scene> next) {
  // Objects kept across loads leave the old scene before it unloads.
  for (ObjectId id : keptRoots_) {
    auto* root = static_cast<GameObject*>(ObjectRegistry::Resolve(id));
    // A root moved by an earlier switch already sits in the persistent scene and is skipped,
    // though its id stays listed.
    if (root && &root->scene() == active_.get()) active_->TransferRoot(*root, *persistent_);
  }
  std::erase_if(keptRoots_, [](ObjectId id) { return ObjectRegistry::Resolve(id) == nullptr; });
  // active_ still points at the old scene while it unloads, so activeScene() stays usable until
  // the next line.
  if (active_) active_->UnloadAll();
  active_ = std::move(next);
  active_->Activate();
}

}  // namespace ll
