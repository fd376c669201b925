#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace ll {

// Progress of an asynchronous scene load. `progress` reaches 0.9 when the scene is built and
// waits there while `allowSceneActivation` is false; `isDone` turns true once it is active.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
};

// How to build one scene of the build list.
struct SceneDefinition {
  std::string name;
  std::function<void(Scene&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Scenes by build index. A load takes effect at the start of the next frame: the old scene is
// unloaded (objects kept across loads move to the persistent scene), then the new one wakes.
class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  // The build list: index → definition. A provider may answer for indices without end.
  using Provider = std::function<SceneDefinition(int buildIndex)>;
  void SetBuildList(std::vector<SceneDefinition> scenes);
  void SetProvider(Provider provider);
  bool HasScene(int buildIndex) const;

  // Immediate load: the switch happens at the start of the next frame.
  static void LoadScene(int buildIndex);
  // Asynchronous load, watched through the returned operation.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();

  void RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> operation);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Replaces the active scene at once with an empty one (tests and tools build into it).
  Scene& ResetToEmptyScene(const std::string& name = "Untitled", int buildIndex = -1);
  // Loads a build-list scene at once, outside the frame loop (start-up, tests).
  bool LoadNow(int buildIndex);

  // Frame loop: performs a pending switch.
  void ProcessPendingLoad();
  void KeepAcrossLoads(GameObject& root);

  template <class F>
  void ForEachScene(F&& f) {
    f(*persistent_);
    f(*active_);
  }

 private:
  SceneDefinition Definition(int buildIndex) const;
  std::unique_ptr<Scene> Build(int buildIndex);
  void SwitchTo(std::unique_ptr<Scene> next);

  std::vector<SceneDefinition> list_;
  Provider provider_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> staged_;
  int pendingIndex_ = -1;
  std::shared_ptr<AsyncOperation> pendingOperation_;
  std::vector<ObjectId> keptRoots_;
};

// The first component of a type on an active object, in the active scene, then the persistent one.
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace ll
