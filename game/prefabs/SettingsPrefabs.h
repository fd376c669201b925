#pragma once
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace ll::game {

class SettingsWindow;

// The settings window over the whole of `canvas`: a title, one labelled on/off toggle per switch
// and a close button; switched off until a gear opens it. Add it after the windows it opens over.
// Its scene starts with the player's switches applied.
SettingsWindow& AddSettingsWindow(Transform& canvas);

// A round button with a gear on it that opens `settings`.
Button& AddSettingsButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          SettingsWindow& settings);

}  // namespace ll::game
