#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public SceneFixture {
 protected:
  LifecycleTest() { calls.clear(); }
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateAndUpdate) {
  auto& r = scene->CreateGameObject("a").AddComponent<Recorder>();
  (void)r;
  Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                             "r.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeDelaysAwakeUntilFieldsAreSet) {
  {
    Scene::BuildScope scope(*scene);
    auto& r = scene->CreateGameObject("a").AddComponent<Recorder>();
    r.label = "wired";
    EXPECT_TRUE(calls.empty());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"wired.Awake", "wired.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto& go = scene->CreateGameObject("a");
  Ref<Recorder> r = go.AddComponent<Recorder>();
  Frame();
  calls.clear();
  Object::Destroy(go);
  EXPECT_TRUE(r);  // still there until the frame ends
  Frame();
  EXPECT_FALSE(r);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationDoesNotRestart) {
  auto& parent = scene->CreateGameObject("p");
  auto& child = scene->CreateGameObject("c", &parent.transform());
  child.AddComponent<Recorder>().label = "c";
  Frame();
  calls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  Frame();
  parent.SetActive(true);
  Frame(0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  auto& go = scene->CreateGameObject("a");
  go.SetActive(false);
  go.AddComponent<Recorder>();
  Frame();
  EXPECT_TRUE(calls.empty());
  go.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

}  // namespace
}  // namespace ll::test

namespace ll::test {
namespace {

// Systems that are created by another system's work, as a notification handler that opens a
// window creates the animation system. Several, so that the list of systems has to grow.
template <int N>
struct LateSystem : EngineSystem {
  int frames = 0;
  int advances = 0;
  void BeginFrame() override { ++frames; }
  void Advance(float) override { ++advances; }
  int order() const override { return -N; }  // sorts before the system that creates it
};

template <int... N>
void AddLateSystems(std::integer_sequence<int, N...>) {
  (Engine::Current().GetOrAddSystem<LateSystem<N + 1>>(), ...);
}

struct SystemMaker : EngineSystem {
  bool inBeginFrame = true;
  void BeginFrame() override {
    if (inBeginFrame) AddLateSystems(std::make_integer_sequence<int, 16>{});
  }
  void Advance(float) override {
    if (!inBeginFrame) AddLateSystems(std::make_integer_sequence<int, 16>{});
  }
};

class SystemAddedDuringAFrameTest : public SceneFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(SystemAddedDuringAFrameTest, JoinsFromTheNextFrame) {
  engine->GetOrAddSystem<SystemMaker>().inBeginFrame = GetParam();
  Frame();
  auto& late = engine->GetOrAddSystem<LateSystem<16>>();
  const int framesAfterFirst = late.frames;
  Frame();
  EXPECT_EQ(late.frames, framesAfterFirst + 1);
  EXPECT_GE(late.advances, 1);
}

INSTANTIATE_TEST_SUITE_P(AddedIn, SystemAddedDuringAFrameTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? std::string("BeginFrame") : std::string("Advance"); });

}  // namespace
}  // namespace ll::test
