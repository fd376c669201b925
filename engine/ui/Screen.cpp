/*
 * Keeps the size, dpi and change counter of the screen in a system of the current engine, which
 * the static accessors look up on each call. Only a real change of size moves the counter on, and
 * cached layouts compare against it; dpi leaves it alone.
 */
#include "engine/ui/Screen.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ll {
namespace {

// The current engine's screen; each engine starts with the headless phone's.
struct ScreenState final : EngineSystem {
  int width = Screen::kHeadlessWidth;
  int height = Screen::kHeadlessHeight;
  float dpi = 0.0f;
  // Starts above the 0 a RectTransform's screen stamp starts with, so a fresh cache never passes
  // for current.
  unsigned long long version = 1;
};

ScreenState& state() { return Engine::CurrentSystem<ScreenState>("Screen"); }

}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
unsigned long long Screen::version() { return state().version; }

void Screen::SetResolution(int width, int height) {
  ScreenState& s = state();
  if (width < 1 || height < 1) {
    Log::Error("Screen size " + std::to_string(width) + "x" + std::to_string(height) + " is not a size; it stays " +
               std::to_string(s.width) + "x" + std::to_string(s.height));
    return;
  }
  // The game sets the size every frame; counting an unchanged one would recompute the layouts each
  // time.
  if (width == s.width && height == s.height) return;
  s.width = width;
  s.height = height;
  ++s.version;
}

void Screen::SetDpi(float dpi) {
  // NaN fails every comparison, so the sign test alone would let it through. Zero passes without
  // an error line.
  if (!std::isfinite(dpi) || dpi < 0.0f) {
    Log::Error("Screen dpi is not a positive number; it counts as unknown");
    dpi = 0.0f;
  }
  state().dpi = dpi;
}

}  // namespace ll
