#pragma once
#include <functional>

namespace ll {

// Hands the frame loop to the browser: `frame` runs once for every picture the browser draws
// (requestAnimationFrame), so the page stays responsive and a hidden tab runs nothing. When
// `frame` returns false the game is over: the saved progress is closed, copied into the
// browser's storage, and the page says so. Does not return to its caller.
void RunFramesInBrowser(std::function<bool()> frame);

// Copies the folder of the saved progress and the settings into the browser's storage
// (IndexedDB): at once when no copy is under way, else once more after the one under way has
// finished.
void PersistSavedProgress();

}  // namespace ll
