#include "app/web/BrowserLoop.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DrawRatioGovernor.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PlayerSettings.h"

namespace ll {

namespace {

double ScreenPixelRatio() {
  return EM_ASM_DOUBLE({ return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0; });
}

struct BrowserLoop {
  std::function<bool()> frame;
  // Writes of the saved progress and the settings already copied; none yet, so the first frame
  // copies the files the game may just have made.
  std::uint64_t persistedWrites = std::numeric_limits<std::uint64_t>::max();
  DrawRatioGovernor drawRatio{ScreenPixelRatio()};
  double lastFrameAt = 0.0;     // ms on the page's clock; 0 before the first frame
  bool pausedSideways = false;  // the game lost its focus to the "turn upright" cover
};

// The canvas is drawn at its CSS size times the ratio the governor picks from how long frames
// take to show: a phone's 3x screen costs nine times the pixels of 1x, more than many phones'
// browsers draw at 50 frames a second.
void FollowTheFrameRate(BrowserLoop& loop) {
  const double now = emscripten_get_now();
  const double seconds = loop.lastFrameAt > 0.0 ? (now - loop.lastFrameAt) / 1000.0 : 0.0;
  loop.lastFrameAt = now;
  const double before = loop.drawRatio.ratio();
  if (!loop.drawRatio.FrameShown(seconds)) return;
  const double ratio = loop.drawRatio.ratio();
  char line[128];
  std::snprintf(line, sizeof line, "Drawing at %.2gx the page's size (frames %s at %.2gx)", ratio,
                ratio < before ? "came late" : "had room", before);
  Log::Info(line);
  EM_ASM({ Module.ledgeline.setDrawRatio($0); }, ratio);
}

// A phone held sideways shows the page's cover asking to turn it upright (the game is laid out
// for a portrait screen); the game loses its focus under it, as when the page is hidden, so a
// race pauses, and gets it back when the phone stands upright again.
void FollowTheScreensTurn(BrowserLoop& loop) {
  const bool sideways = EM_ASM_INT({ return Module.ledgeline.sideways() ? 1 : 0; }) != 0;
  if (sideways == loop.pausedSideways) return;
  loop.pausedSideways = sideways;
  Application::SetFocused(!sideways);
}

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
  FollowTheScreensTurn(*loop);
  const bool goOn = loop->frame();
  PersistNewWrites(*loop);
  if (goOn) FollowTheFrameRate(*loop);
  if (!goOn) EndGame(loop);
}

}  // namespace

void RunFramesInBrowser(std::function<bool()> frame) {
  auto* loop = new BrowserLoop{std::move(frame)};
  EM_ASM({ Module.ledgeline.setDrawRatio($0); }, loop->drawRatio.ratio());
  // 0 frames per second: the browser's own pace. `true`: this call unwinds to the browser and
  // never returns, so nothing on the callers' stack is destroyed under the running game.
  emscripten_set_main_loop_arg(RunOneFrame, loop, 0, true);
}

void PersistSavedProgress() {
  EM_ASM({ Module.ledgeline.persist(); });
}

}  // namespace ll
