#pragma once
#include <filesystem>
#include <functional>

#include "app/host/WindowedGame.h"

// What the platform the game was built for gives the executable. Each back end defines these once
// in a file of its own (app/desktop/DesktopHost.cpp, app/web/BrowserHost.cpp) and the build links
// exactly one of them; docs/hosts.md lists what a new back end supplies.
namespace ll::host {

// Where the saved progress is kept when no --data-dir is given; empty when the platform names none.
std::filesystem::path SavedProgressFolder();

// Where the player's settings file is kept when no --data-dir is given; empty when none is known.
std::filesystem::path SettingsFolder();

// Whether a game holds the lock beside its saved progress, so that a second game on the same
// folder quits before it reads a coin. A platform that can run only one game on a save needs none.
bool LocksSavedProgress();

// Opens the game's window and runs its frames in the platform's own loop until the game is over;
// returns the process exit code (1 when no window could be opened). However the loop ends, the
// game's engine goes first, and with it the saved progress it alone held, closed.
int RunWindowed(const WindowedOptions& options, const std::function<void(SceneManager&)>& installScenes);

}  // namespace ll::host
