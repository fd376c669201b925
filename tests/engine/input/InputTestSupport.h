#pragma once
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {

// A running engine whose only input device is a script.
class InputFixture : public SceneFixture {
 protected:
  InputFixture() : input(engine->GetOrAddSystem<InputSystem>().AddBackend<ScriptedInput>()) {}

  ScriptedInput& input;
};

}  // namespace ll::test
