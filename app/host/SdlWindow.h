#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace ll {

struct SdlWindowSettings {
  std::string title = "Ledgeline";
  int width = 540;   // window points; portrait like the phones the game is made for
  int height = 960;  // window points
  bool resizable = true;
  bool vsync = true;  // swap waits for the display (the loop also caps at 60 frames/s)
};

// The game's window with a GL ES 3.0 context made current on the calling thread. Works on a
// real display and on SDL's offscreen driver (Mesa EGL), which screenshots and benchmarks use.
class SdlWindow {
 public:
  // Null when no window or context can be made; `error` then holds one line for the player.
  static std::unique_ptr<SdlWindow> Create(const SdlWindowSettings& settings, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The line shown when SDL cannot open a display, naming the two ways to run without one.
  static std::string NoDisplayMessage(const std::string& sdlError);

  // Between a window and the desktop's full screen (F11); the new size arrives as a size change.
  void ToggleFullscreen();
  bool fullscreen() const;
  // Pixels of the framebuffer (may differ from window points on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // Window points to framebuffer pixels, for pointer positions.
  float pixelsPerPoint() const;
  bool vsyncActive() const { return vsync_; }
  void Swap();
  SDL_Window* handle() const { return window_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace ll
