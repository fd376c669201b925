#pragma once
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/SoundManager.h"
#include "game/course/CourseBuilder.h"
#include "game/prefabs/RaceScenePrefabs.h"
#include "game/race/CameraControls.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {

// A race scene in the making: the test lays a course with `course`, then calls Begin() to
// spawn the racers, camera, manager and sounds and let the scene start.
class RaceFixture : public SceneFixture {
 protected:
  RaceFixture() : course(*scene) { input = &engine->GetOrAddSystem<InputSystem>().AddBackend<ScriptedInput>(); }

  // A long flat floor under the start, top at y = 0.
  void Floor(float length = 200.0f, float width = 12.0f) { course.Platform(0.0f, 0.0f, -10.0f, length, width); }

  void Begin(game::RaceSetup setup = {}) {
    race = game::SpawnRace(*scene, setup);
    Frame();  // scene start: models dressed, racers held
  }
  void StartRace() { race.manager->StartGame(); }
  // A fresh empty scene, for tests that loop over cases.
  void ResetScene() {
    scene = &engine->sceneManager().ResetToEmptyScene("test");
    course = game::CourseBuilder(*scene);
    race = {};
  }

  game::PlayerScript& runner() { return *race.runner; }
  game::Enemy& rival(std::size_t i = 0) { return *race.rivals.at(i); }
  Rigidbody& body(Component& racer) { return *racer.GetComponent<Rigidbody>(); }
  // Runs physics steps one frame each (the frame time equals the physics step).
  void Steps(int count) { Frames(count, engine->time().fixedDeltaTime); }

  game::CourseBuilder course;
  game::RaceObjects race;
  ScriptedInput* input = nullptr;
};

}  // namespace ll::test
