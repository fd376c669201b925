// The browser back end: the page's canvas through SDL, its pages in a new tab, navigator.vibrate
// for the haptic pulses, the saved progress and settings in the folder the page keeps in
// IndexedDB, and the browser's own frame loop.
#include <emscripten.h>

#include <memory>

#include "app/host/Host.h"
#include "app/web/BrowserLoop.h"
#include "app/web/BrowserVibration.h"
#include "engine/platform/BrowserUrlOpener.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SettingsFile.h"

namespace ll::host {

namespace {

HostParts BrowserParts() {
  // The browser build has no threads: the sounds are baked in a slice of each frame. The browser
  // paces its frames itself, and WebGL waits for no fence: nothing to throttle.
  return {.soundBaking = ClipBaker::Mode::InSlices,
          .throttleFrames = false,
          .haptics = [](const SdlInputBackend&) { return std::make_shared<BrowserVibration>(); },
          .urlOpener = [] { return std::make_shared<BrowserUrlOpener>(); },
          // In the browser the clock of performance.now() starts when the page began to load.
          .millisecondsSinceStart = [] { return emscripten_get_now(); }};
}

}  // namespace

// The XDG rule, as on the desktop: the page points XDG_DATA_HOME and XDG_CONFIG_HOME at the
// folder it keeps in IndexedDB (app/web/page.js), and node's race check at the native build's.
std::filesystem::path SavedProgressFolder() { return DataDirectory::Default(); }

std::filesystem::path SettingsFolder() { return SettingsFile::DefaultFolder(); }

// A browser tab keeps its progress in the browser's own storage, which takes no lock file.
bool LocksSavedProgress() { return false; }

int RunWindowed(const WindowedOptions& options, const std::function<void(SceneManager&)>& installScenes) {
  std::unique_ptr<WindowedGame> game = WindowedGame::Open(options, BrowserParts(), installScenes);
  if (!game) return 1;
  // The browser calls each frame from its own loop; this never returns.
  RunFramesInBrowser([game = std::shared_ptr<WindowedGame>(std::move(game))] {
    if (game->RunFrame()) return true;
    game->LogFrameRate();
    return false;
  });
  return 0;
}

}  // namespace ll::host
