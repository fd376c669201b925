#pragma once
#include "engine/core/Scene.h"

namespace ll::game {

class UIManager;

// The race interface of a level scene: the object "Primary UI" with its portrait canvas, the
// coin counter, level label, pause button, progress bar, position label, start button with the
// hand hint, joystick zone, pause menu, warning pop-up, end window and the coin shower, every
// control bound to the UIManager. Buttons carry the names scripts press them by:
// "StartButton", "PauseButton", "ResumeButton", "HomeButton", "YesButton", "NoButton",
// "NextButton", "RetryButton", "EndHomeButton".
UIManager& SpawnRaceInterface(Scene& scene);

}  // namespace ll::game
