#pragma once
#include "engine/core/Transform.h"

namespace ll::game {

class QuitQuestion;

// The question before the game ends, over the whole of `canvas`: "Quit Ledgeline?" with "Quit"
// (`QuitYesButton`), which ends the game, and "Stay" (`QuitNoButton`), which closes it. Switched
// off until the back key opens it; add it after the windows it opens over.
QuitQuestion& AddQuitQuestion(Transform& canvas);

}  // namespace ll::game
