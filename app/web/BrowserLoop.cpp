#include "app/web/BrowserLoop.h"

#include <emscripten.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PlayerSettings.h"

namespace ll {

namespace {

struct BrowserLoop {
  std::function<bool()> frame;
  // Writes of the saved progress and the settings already copied; none yet, so the first frame
  // copies the files the game may just have made.
  std::uint64_t persistedWrites = std::numeric_limits<std::uint64_t>::max();
};

// Every write of a frame goes out in one copy after it: the store commits each write durably, and
// the settings file is replaced whole, into the page's memory, and only the browser's storage
// outlives the tab. Both counts only grow, so their sum moves with either.
void PersistNewWrites(BrowserLoop& loop) {
  const std::uint64_t kept = PlayerPrefs::store().KeptWrites() + PlayerSettings::file().keptWrites();
  if (kept == loop.persistedWrites) return;
  loop.persistedWrites = kept;
  PersistSavedProgress();
}

void EndGame(BrowserLoop* loop) {
  emscripten_cancel_main_loop();
  loop->frame = nullptr;  // the game, its engine (closing the saved progress) and its window go first
  PersistSavedProgress();
  delete loop;
  EM_ASM({ Module.ledgeline.ended(); });
}

void RunOneFrame(void* argument) {
  auto* loop = static_cast<BrowserLoop*>(argument);
  const bool goOn = loop->frame();
  PersistNewWrites(*loop);
  if (!goOn) EndGame(loop);
}

}  // namespace

void RunFramesInBrowser(std::function<bool()> frame) {
  auto* loop = new BrowserLoop{std::move(frame)};
  // 0 frames per second: the browser's own pace. `true`: this call unwinds to the browser and
  // never returns, so nothing on the callers' stack is destroyed under the running game.
  emscripten_set_main_loop_arg(RunOneFrame, loop, 0, true);
}

void PersistSavedProgress() {
  EM_ASM({ Module.ledgeline.persist(); });
}

}  // namespace ll
