/*
 * Forwards static input queries to the InputSystem of the current engine. Each call looks the
 * system up afresh, so nothing is cached across engines, and each has a neutral answer for when no
 * engine exists: false, zero or a default value.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace ll {

InputSystem* Input::system() {
  Engine* engine = Engine::CurrentOrNull();
  // The system is added on first use, so a query may create it; callers need to handle null just
  // for a missing engine.
  return engine ? &engine->GetOrAddSystem<InputSystem>() : nullptr;
}

bool Input::GetKey(KeyCode key) {
  InputSystem* s = system();
  return s && s->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
  InputSystem* s = system();
  return s && s->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  InputSystem* s = system();
  return s && s->GetKeyUp(key);
}

float Input::GetAxis(const std::string& axisName) {
  InputSystem* s = system();
  return s ? s->GetAxis(axisName) : 0.0f;
}

float Input::GetAxisRaw(const std::string& axisName) {
  InputSystem* s = system();
  return s ? s->GetAxisRaw(axisName) : 0.0f;
}

int Input::touchCount() {
  InputSystem* s = system();
  return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* s = system();
  // The default Touch is returned whatever the index, without the logging that InputSystem does
  // for a bad one.
  return s ? s->GetTouch(index) : Touch{};
}

Vector2 Input::mousePosition() {
  InputSystem* s = system();
  return s ? s->mousePosition() : Vector2{};
}

bool Input::GetMouseButton(int button) {
  InputSystem* s = system();
  return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
  InputSystem* s = system();
  return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  InputSystem* s = system();
  return s && s->GetMouseButtonUp(button);
}

bool Input::anyPointerDown() {
  InputSystem* s = system();
  return s && s->anyPointerDown();
}

}  // namespace ll
