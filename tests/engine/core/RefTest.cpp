/*
 * Checks that a Ref reads null once its object or component is gone, through Object::Destroy or a
 * scene reset, and stays set when the object is merely inactive. After Destroy the tests run a
 * Frame() before reading the handles, because the destruction completes in that frame; a scene
 * reset needs no frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

struct Marker : Behaviour {};

class RefTest : public SceneFixture {};

TEST_F(RefTest, HandleReadsNullOnceDestroyedEvenWhenItsSlotIsReused) {
  Ref<GameObject> object = scene->CreateGameObject("a");
  Ref<Marker> marker = object->AddComponent<Marker>();
  Ref<Behaviour> asBase = marker;
  Object::Destroy(*object);
  Frame();
  EXPECT_FALSE(object);
  EXPECT_FALSE(marker);
  EXPECT_FALSE(asBase);
  // New objects take the freed slots; the old handles must not see them.
  for (int i = 0; i < 4; ++i) scene->CreateGameObject("b").AddComponent<Marker>();
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_EQ(marker.get(), nullptr);
}

TEST_F(RefTest, DisabledObjectIsStillAlive) {
  Ref<Marker> marker = scene->CreateGameObject("a").AddComponent<Marker>();
  marker->gameObject().SetActive(false);
  EXPECT_TRUE(marker);
}

TEST_F(RefTest, ObjectsOfAnUnloadedSceneReadNull) {
  Ref<Marker> marker = scene->CreateGameObject("a").AddComponent<Marker>();
  engine->sceneManager().ResetToEmptyScene("next");
  EXPECT_FALSE(marker);
}

TEST_F(RefTest, DestroyingOneComponentKeepsTheObject) {
  GameObject& object = scene->CreateGameObject("a");
  Ref<Marker> marker = object.AddComponent<Marker>();
  Object::Destroy(*marker);
  EXPECT_EQ(object.GetComponent<Marker>(), nullptr);  // look-ups stop finding it at once
  Frame();
  EXPECT_FALSE(marker);
  // Only the component went: the object is alive and its component list is empty, so its transform
  // is not counted there.
  EXPECT_TRUE(Ref<GameObject>(object));
  EXPECT_TRUE(object.components().empty());
}

}  // namespace
}  // namespace ll::test
