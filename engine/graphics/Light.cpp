/*
 * Derives the light's world direction from its object's forward axis and finds the light to render
 * with, taking the first enabled one from the active scene and then the persistent scene.
 */
#include "engine/graphics/Light.h"

#include "engine/core/Engine.h"

namespace ll {

Vector3 Light::direction() const { return glm::normalize(transform().forward()); }

Light* Light::main() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  SceneManager& scenes = engine->sceneManager();
  for (Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
    for (Light* light : scene->FindObjectsOfType<Light>()) {
      if (light->isActiveAndEnabled()) return light;
    }
  }
  return nullptr;
}

}  // namespace ll
