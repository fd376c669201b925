#pragma once
#include "engine/core/Ref.h"

namespace ll {
class Animator;
class GameObject;
}  // namespace ll

namespace ll::game {

// The small steps the game's windows and their controls share. Each does nothing when what it
// works on is missing, as the controls of a half-built screen should.

// Whether an object is there and switched on.
bool IsShown(const Ref<GameObject>& object);
void SetShown(const Ref<GameObject>& object, bool shown);
// A trigger on an animator, or on the animator of a window's own object.
void FireTrigger(const Ref<Animator>& animator, const char* trigger);
void FireTrigger(GameObject& window, const char* trigger);
// The click of a pressed button, through the scene's sound manager.
void PlayButtonClick();

}  // namespace ll::game
