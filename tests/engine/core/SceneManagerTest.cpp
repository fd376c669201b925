/*
 * Pins down when a scene load takes effect and what lives through it. Tests start in a scene named
 * "test" with a two-entry build list, then load by index, either at once with LoadNow or queued
 * until Frame() runs. Ref handles show which objects died with their scene, while the static
 * Instance and awakes carry results across loads.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

// A scene-wide manager that registers itself unless a live one is there already.
class Manager : public Behaviour {
 public:
  static inline Ref<Manager> Instance;
  void Awake() override {
    // A Ref reads false once its object is destroyed, so a manager that went away with its scene
    // does not keep the next one from taking the slot.
    if (!Instance) Instance = *this;
  }
};

class Survivor : public Behaviour {
 public:
  static inline int awakes = 0;
  void Awake() override {
    ++awakes;
    GameObject::DontDestroyOnLoad(gameObject());
  }
};

class SceneManagerTest : public SceneFixture {
 protected:
  SceneManagerTest() {
    // The counter is static and outlives a test, so it is zeroed before each one.
    Survivor::awakes = 0;
    auto managerScene = [](const char* name) {
      return SceneDefinition{name, [](Scene& s) { s.CreateGameObject("manager").AddComponent<Manager>(); }};
    };
    // The position in the list is the build index: menu is 0, level is 1.
    engine->sceneManager().SetBuildList({managerScene("menu"), managerScene("level")});
  }
  Scene& active() { return engine->sceneManager().activeScene(); }
};

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheStartOfTheNextFrame) {
  SceneManager::LoadScene(1);
  EXPECT_EQ(active().name(), "test");
  Frame();
  EXPECT_EQ(active().name(), "level");
  EXPECT_EQ(active().buildIndex(), 1);
}

TEST_F(SceneManagerTest, ManagerOfANewSceneReplacesTheOneDestroyedWithItsScene) {
  engine->sceneManager().LoadNow(0);
  // A second handle to the same object, kept because Instance itself will point at the new manager
  // after the load.
  Ref<Manager> first = Manager::Instance;
  ASSERT_TRUE(first);
  SceneManager::LoadScene(1);
  Frame();
  EXPECT_FALSE(first);
  ASSERT_TRUE(Manager::Instance);
  EXPECT_EQ(Manager::Instance->gameObject().scene().name(), "level");
}

TEST_F(SceneManagerTest, AsyncLoadWaitsForActivationAndReportsProgress) {
  auto op = SceneManager::LoadSceneAsync(1);
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  // With activation held back, progress stops at 0.9 however many frames pass; the last tenth
  // comes with the switch.
  Frames(3);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(active().name(), "test");
  EXPECT_EQ(Manager::Instance, nullptr);  // built but not awake
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(active().name(), "level");
  EXPECT_TRUE(Manager::Instance);
}

TEST_F(SceneManagerTest, UnknownBuildIndexIsLoggedAndIgnored) {
  SceneManager::LoadScene(7);
  Frame();
  EXPECT_EQ(active().name(), "test");
  EXPECT_TRUE(log.Contains("Scene with build index 7 is not in the build list; load ignored", LogLevel::Error));
}

TEST_F(SceneManagerTest, KeptObjectsSurviveLoadsAndStillUpdate) {
  struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
  };
  GameObject& kept = scene->CreateGameObject("kept");
  kept.AddComponent<Survivor>();
  Ref<Counter> counter = kept.AddComponent<Counter>();
  engine->sceneManager().LoadNow(0);
  SceneManager::LoadScene(1);
  Frame();
  ASSERT_TRUE(counter);
  EXPECT_EQ(&counter->gameObject().scene(), &engine->sceneManager().persistentScene());
  // Two loads but one Frame(), so exactly one update: LoadNow runs none by itself.
  EXPECT_EQ(counter->updates, 1);
  EXPECT_EQ(GameObject::Find("kept"), &kept);
  EXPECT_EQ(Survivor::awakes, 1);
}

TEST_F(SceneManagerTest, ProviderAnswersForAnyIndex) {
  engine->sceneManager().SetProvider([](int index) {
    return SceneDefinition{"generated " + std::to_string(index), [](Scene&) {}};
  });
  // Index 1000 is far outside the two-entry list, so only the provider can have answered.
  EXPECT_TRUE(engine->sceneManager().LoadNow(1000));
  EXPECT_EQ(active().name(), "generated 1000");
}

TEST_F(SceneManagerTest, FindObjectOfTypeSkipsInactiveAndDestroyed) {
  GameObject& a = scene->CreateGameObject("a");
  a.AddComponent<Manager>();
  GameObject& b = scene->CreateGameObject("b");
  Manager& second = b.AddComponent<Manager>();
  a.SetActive(false);
  EXPECT_EQ(FindObjectOfType<Manager>(), &second);
  EXPECT_EQ(FindObjectOfType<Manager>(true), a.GetComponent<Manager>());
  Object::Destroy(b);
  // No frame has run since Destroy, so the search must already skip b, and a is still inactive.
  EXPECT_EQ(FindObjectOfType<Manager>(), nullptr);
}

}  // namespace
}  // namespace ll::test
