/*
 * Turns calls made from code into InputEvents, queues them in call order and hands over the whole
 * queue at the next Poll. Nothing is checked or merged on the way, so finger ids, buttons and
 * positions arrive as they were given. Mouse buttons travel in the same event field as finger ids.
 */
#include "engine/input/ScriptedInput.h"

namespace ll {

using Type = InputEvent::Type;

void ScriptedInput::PressKey(KeyCode key) { queued_.push_back({Type::KeyDown, key}); }

void ScriptedInput::ReleaseKey(KeyCode key) { queued_.push_back({Type::KeyUp, key}); }

// One Poll delivers both events, press first.
void ScriptedInput::TapKey(KeyCode key) {
  PressKey(key);
  ReleaseKey(key);
}

void ScriptedInput::SetStick(float x, float y) { queued_.push_back({Type::Stick, KeyCode::None, 0, {x, y}}); }

void ScriptedInput::PointerDown(int fingerId, Vector2 position) {
  queued_.push_back({Type::PointerDown, KeyCode::None, fingerId, position});
}

void ScriptedInput::PointerMove(int fingerId, Vector2 position) {
  queued_.push_back({Type::PointerMove, KeyCode::None, fingerId, position});
}

void ScriptedInput::PointerUp(int fingerId, Vector2 position) {
  queued_.push_back({Type::PointerUp, KeyCode::None, fingerId, position});
}

void ScriptedInput::PointerCancel(int fingerId) { queued_.push_back({Type::PointerCancel, KeyCode::None, fingerId}); }

void ScriptedInput::MouseMove(Vector2 position) { queued_.push_back({Type::MouseMove, KeyCode::None, 0, position}); }

void ScriptedInput::MouseButtonDown(int button) { queued_.push_back({Type::MouseButtonDown, KeyCode::None, button}); }

void ScriptedInput::MouseButtonUp(int button) { queued_.push_back({Type::MouseButtonUp, KeyCode::None, button}); }

void ScriptedInput::Poll(std::vector<InputEvent>& events) {
  // Appended at the end, so events already in the list stay ahead of these.
  events.insert(events.end(), queued_.begin(), queued_.end());
  // Without this, the next Poll would deliver them again.
  queued_.clear();
}

}  // namespace ll
