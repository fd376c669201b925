#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ll::test {

// A running engine with an empty live scene, quiet console and a log capture.
class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() {
    Log::SetConsoleEnabled(false);
    engine = std::make_unique<Engine>();
    scene = &engine->sceneManager().ResetToEmptyScene("test");
  }
  ~SceneFixture() override {
    // The engine goes first, while the console is still quiet and log still exists.
    engine.reset();
    Log::SetConsoleEnabled(true);
  }

  void Frame(float seconds = 1.0f / 60.0f) { engine->Tick(seconds); }
  void Frames(int count, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine->Tick(seconds);
  }
  // As in a window: work done only for the screen (effects, posing) runs too.
  void DrawFrames() {
    engine->SetRenderCallback([] {});
  }
  void Simulate(float seconds, float frameSeconds = 1.0f / 60.0f) { engine->Simulate(seconds, frameSeconds); }

  LogCapture log;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
};

}  // namespace ll::test
