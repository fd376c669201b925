/*
 * Opens an SDL window with an OpenGL ES 3.0 context and owns both, along with one reference to
 * SDL's video subsystem. Create goes from display check to video init, context attributes, window,
 * context and swap interval, and stops at the first step it cannot do without, leaving a message
 * in error. Sizes and the fullscreen state are asked of SDL on each call and not stored, so they
 * follow changes made from outside.
 */
#include "app/host/SdlWindow.h"

#include <GLES3/gl3.h>

#include "engine/core/Log.h"

namespace ll {

std::string SdlWindow::NoDisplayMessage(const std::string& sdlError) {
  return "No display available (" + sdlError +
         "): run with --headless, or set SDL_VIDEODRIVER=offscreen to render without a display.";
}

namespace {
// SDL falls back to its invisible drivers when no display answers; a player would see nothing,
// so those count only when asked for by name.
bool OnlyAnInvisibleDriverAnswered() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                                    SDL_strcmp(driver, "evdev") == 0);
  // A variable that is set but empty does not count as asking for a driver.
  return invisible && !(asked && *asked);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowSettings& settings, std::string& error) {
#if defined(__linux__)
  // Asked before SDL probes, so the player reads our one line and not the probes' complaints.
  const auto set = [](const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
  };
  // An explicit driver choice skips this check, so offscreen runs work with neither display
  // variable set.
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    error = NoDisplayMessage("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = NoDisplayMessage(SDL_GetError());
    return nullptr;
  }
  if (OnlyAnInvisibleDriverAnswered()) {
    error = NoDisplayMessage(std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " driver is available");
    // The window object does not exist yet, so its destructor cannot give the subsystem back.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // From here the object stands for the successful video init: each early return below destroys
  // it, and its destructor releases whatever was made so far.
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
  if (!window->window_) {
    error = NoDisplayMessage(SDL_GetError());
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("No OpenGL ES 3.0 context could be made (") + SDL_GetError() +
            "): run with --headless, or check the Mesa drivers (libgl1-mesa-dri).";
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  Log::Info(std::string("Window on SDL's ") + SDL_GetCurrentVideoDriver() + " driver, drawn by " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (settings.vsync) {
    // SDL answers 0 when the interval was accepted. A refusal is not an error; vsyncActive() then
    // reports false.
    window->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (!window->vsync_) Log::Info("Vertical sync is not available; frames are paced by the clock");
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return window;
}

// The context goes before the window it was made for, and the subsystem last. The null checks
// serve a Create that stopped halfway.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::ToggleFullscreen() {
  const bool wanted = !fullscreen();
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("Fullscreen could not be toggled: ") + SDL_GetError());
  }
}

// Asked of the window each time: the window manager may take it out of fullscreen by itself.
bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// A framebuffer 1080 wide behind a window of 540 points gives 2. A width of 0 points gives 1,
// which avoids dividing by zero.
float SdlWindow::pixelsPerPoint() const {
  int points = 0, h = 0;
  SDL_GetWindowSize(window_, &points, &h);
  return points > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(points) : 1.0f;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace ll
