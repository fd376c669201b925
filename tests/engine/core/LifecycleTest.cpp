/*
 * Runs behaviours through hand-stepped frames and compares the exact order of their hook calls.
 * The recording classes append to one shared list, which the fixture empties for each test; a test
 * builds objects in the scene, steps frames, often clears the list to drop the start-up hooks, and
 * compares what followed. Activity through the hierarchy is checked against a separate walk up the
 * parents. The later part covers engine systems added while a frame is running, and which
 * behaviours each update pass visits.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

// One list for all objects, so the order between different behaviours can be checked too. It
// outlives a test, so entries left by one would spoil the next without the clear in LifecycleTest.
std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  // Read when a hook runs. A label assigned after AddComponent comes too late for Awake and
  // OnEnable on an active object, which are already recorded with the default "r", unless a
  // BuildScope holds them back.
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

// Overrides only some hooks, one of them through its base.
class FixedStepper : public Behaviour {
 public:
  std::string label = "f";
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
};
// Inherits the FixedUpdate override and adds LateUpdate. Its mask below must hold both bits, so an
// override made in a class between Behaviour and the one asked about counts as well.
class LateFixedStepper : public FixedStepper {
 public:
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
};
class Silent : public Behaviour {};

static_assert(Behaviour::HooksOverriddenBy<Silent>() == 0);
static_assert(Behaviour::HooksOverriddenBy<Recorder>() == Behaviour::kEveryHook);
static_assert(Behaviour::HooksOverriddenBy<LateFixedStepper>() ==
              (Behaviour::kFixedUpdateHook | Behaviour::kLateUpdateHook));

class LifecycleTest : public SceneFixture {
 protected:
  LifecycleTest() { calls.clear(); }
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateAndUpdate) {
  auto& r = scene->CreateGameObject("a").AddComponent<Recorder>();
  (void)r;
  // 0.02 s is long enough for one FixedUpdate in the very first frame, and the list expects
  // exactly one.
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
  // Leaving the block destroys the scope, which releases the delayed Awake and OnEnable, so both
  // already see the new label. Start is absent because no frame has run.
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
  // There is no r.Update in the list: a behaviour marked for destruction is not updated in the
  // frame that removes it.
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
  // A frame of zero seconds runs no FixedUpdate, yet Update and LateUpdate still run once.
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
  // Both hooks run inside SetActive itself, with no frame in between. The frame before the
  // activation gave the sleeping component nothing, not even Awake.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

// What a walk up the parents says: every object must report this after any change.
bool WalkedActivity(const GameObject& object) {
  // Begins at the object's own transform, so its own flag counts too, and ends after the root,
  // whose parent is null.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
  }
  return true;
}

// Records what its object reports while the change that (de)activates it is under way.
class ActivityWitness : public Behaviour {
 public:
  std::vector<std::pair<std::string, bool>> seen;
  void OnEnable() override { seen.emplace_back("OnEnable", gameObject().activeInHierarchy()); }
  void OnDisable() override { seen.emplace_back("OnDisable", gameObject().activeInHierarchy()); }
};

TEST_F(LifecycleTest, ActiveInHierarchyFollowsFlagsOfAncestorsAndReparenting) {
  GameObject& grand = scene->CreateGameObject("grand");
  GameObject& parent = scene->CreateGameObject("parent", &grand.transform());
  GameObject& child = scene->CreateGameObject("child", &parent.transform());
  GameObject& other = scene->CreateGameObject("other");
  other.SetActive(false);
  ActivityWitness& witness = child.AddComponent<ActivityWitness>();
  Frame();

  struct Step {
    const char* what;
    void (*act)(GameObject& grand, GameObject& parent, GameObject& child, GameObject& other);
    bool parentActive, childActive;
  };
  // The steps build on each other, so their order matters. After "grandparent on", for example,
  // parent is active again, but child stays inactive because the step before moved it under other,
  // which is still off.
  const Step steps[] = {
      {"grandparent off", [](GameObject& g, GameObject&, GameObject&, GameObject&) { g.SetActive(false); }, false,
       false},
      {"child under the inactive other",
       [](GameObject&, GameObject&, GameObject& c, GameObject& o) { c.transform().SetParent(&o.transform()); }, false,
       false},
      {"grandparent on", [](GameObject& g, GameObject&, GameObject&, GameObject&) { g.SetActive(true); }, true, false},
      {"other on", [](GameObject&, GameObject&, GameObject&, GameObject& o) { o.SetActive(true); }, true, true},
      {"child off, back under parent",
       [](GameObject&, GameObject& p, GameObject& c, GameObject&) {
         // The child's own flag goes off first, so the move under the active parent leaves it
         // inactive and calls no further hook.
         c.SetActive(false);
         c.transform().SetParent(&p.transform());
       },
       true, false},
      {"child on", [](GameObject&, GameObject&, GameObject& c, GameObject&) { c.SetActive(true); }, true, true},
      {"parent under other, other off",
       [](GameObject&, GameObject& p, GameObject&, GameObject& o) {
         // Other is still active here, so the move alone changes nothing. Switching other off must
         // then reach child, two levels down, through the ancestor it has just gained.
         p.transform().SetParent(&o.transform());
         o.SetActive(false);
       },
       false, false},
      {"parent to the root",
       [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.transform().SetParent(nullptr); }, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(grand, parent, child, other);
    EXPECT_EQ(parent.activeInHierarchy(), step.parentActive);
    EXPECT_EQ(child.activeInHierarchy(), step.childActive);
    for (GameObject* object : {&grand, &parent, &child, &other}) {
      EXPECT_EQ(object->activeInHierarchy(), WalkedActivity(*object)) << object->name();
    }
  }
  // The first is the one of AddComponent. Each change reached the child's callbacks with the state it had made.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"OnEnable", true}, {"OnDisable", false}, {"OnEnable", true}, {"OnDisable", false},
      {"OnEnable", true}, {"OnDisable", false}, {"OnEnable", true}};
  // Eight steps add only six entries to the first one: moving child under the inactive other and
  // switching grand back on both leave child inactive, so neither may call a hook.
  EXPECT_EQ(witness.seen, expected);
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

// The sequence 0 to 15 becomes LateSystem<1> to LateSystem<16>, each a type and so a system of its
// own. SystemMaker calls this again in later frames, where GetOrAddSystem finds the existing ones.
template <int... N>
void AddLateSystems(std::integer_sequence<int, N...>) {
  (Engine::Current().GetOrAddSystem<LateSystem<N + 1>>(), ...);
}

struct SystemMaker : EngineSystem {
  // Chooses the pass that adds the systems, so the list can grow in the middle of either one.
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
  // SystemMaker already added this system during the first frame, so the call only looks it up.
  auto& late = engine->GetOrAddSystem<LateSystem<16>>();
  // Whether the new system took part in the first frame's BeginFrame is left open. The second
  // frame must then add exactly one, which fails if the system is skipped or visited twice.
  const int framesAfterFirst = late.frames;
  Frame();
  EXPECT_EQ(late.frames, framesAfterFirst + 1);
  EXPECT_GE(late.advances, 1);
}

INSTANTIATE_TEST_SUITE_P(AddedIn, SystemAddedDuringAFrameTest, ::testing::Bool(), [](const auto& param) {
  return param.param ? std::string("BeginFrame") : std::string("Advance");
});

// Each pass visits the behaviours whose class overrides its hook, in the order they were made.
TEST_F(LifecycleTest, EachPassVisitsOnlyTheBehavioursWithThatHookInCreationOrder) {
  scene->CreateGameObject("a").AddComponent<Recorder>().label = "a";
  scene->CreateGameObject("f").AddComponent<FixedStepper>().label = "f";
  scene->CreateGameObject("s").AddComponent<Silent>();
  scene->CreateGameObject("b").AddComponent<Recorder>().label = "b";
  scene->CreateGameObject("lf").AddComponent<LateFixedStepper>().label = "lf";
  Frame(0.02f);
  calls.clear();
  Frame(0.02f);
  // One pass ends for all behaviours before the next begins, so b.FixedUpdate comes before
  // a.Update. Here f takes part only in the fixed pass, and lf in the fixed and late ones.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.FixedUpdate", "f.FixedUpdate", "b.FixedUpdate", "lf.FixedUpdate",
                                             "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "lf.LateUpdate"}));
}

TEST_F(LifecycleTest, ABehaviourForDrawingOnlyIsUpdatedOnlyWhileFramesAreDrawn) {
  auto& r = scene->CreateGameObject("label").AddComponent<Recorder>();
  r.drawingOnly = true;
  Frame(0.02f);
  // With no render callback set, the behaviour is still woken, enabled and started, but none of
  // the three update passes reaches it.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start"}));
  calls.clear();
  // Sets a render callback, after which frames count as drawn. The behaviour joins the passes from
  // there, and Start is not run a second time.
  DrawFrames();
  Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

}  // namespace
}  // namespace ll::test
