#pragma once
#include "engine/core/Transform.h"

namespace ll::game {

class MainMenu;

// The main menu's question before the game ends, opened by the back key on the main window:
// "Quit" (`QuitYesButton`) ends the game, "Stay" (`QuitNoButton`) closes the question. Added to
// the menu's canvas switched off, and handed to the menu as its quit question.
void AddQuitQuestion(Transform& canvas, MainMenu& menu);

}  // namespace ll::game
