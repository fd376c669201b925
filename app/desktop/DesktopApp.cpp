#include "app/desktop/DesktopApp.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/desktop/DemoCourse.h"
#include "app/desktop/DemoHud.h"
#include "app/desktop/SdlAudioDevice.h"
#include "app/desktop/SdlInputBackend.h"
#include "app/desktop/SdlRumble.h"
#include "app/desktop/SdlWindow.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Screen.h"

namespace ll {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;  // the pace the game is tuned for

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// Lets the GPU work on one frame while the game runs the next, and no further: a driver left to
// queue frames (Mesa's software renderer on the offscreen driver, or any driver without vsync)
// holds every queued frame's draw lists in memory and shows the player an old picture.
class FrameThrottle {
 public:
  static constexpr GLuint64 kLongestWait = 1'000'000'000;  // ns; a lost GPU must not hang the game

  ~FrameThrottle() {
    if (inFlight_) glDeleteSync(inFlight_);
  }
  // Before drawing a frame: the frame sent last must be done.
  void WaitForLastFrame() {
    if (!inFlight_) return;
    glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWait);
    glDeleteSync(inFlight_);
    inFlight_ = nullptr;
  }
  // After a frame has been handed to the window.
  void FrameSent() {
    if (inFlight_) glDeleteSync(inFlight_);
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }

 private:
  GLsync inFlight_ = nullptr;
};

double BootClockSeconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// When the kernel started this process, on the boot clock (the 22nd field of /proc/self/stat, in
// clock ticks); reading it costs nothing on the way to the first frame. Falls back to when the
// program's statics were made, which misses only the dynamic loader.
const double kStaticsMadeAt = BootClockSeconds();

double ProcessStartSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return kStaticsMadeAt;
  // The command name in brackets may hold spaces; the fields after it are plain numbers.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return kStaticsMadeAt;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long ticks = 0;
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (!(fields >> ticks) || ticksPerSecond <= 0) return kStaticsMadeAt;
  return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
}

void LogFirstFrame() {
  const double milliseconds = (BootClockSeconds() - ProcessStartSeconds()) * 1000.0;
  Log::Info("First frame after " + std::to_string(std::lround(milliseconds)) + " ms");
}

void StartFirstScene(Engine& engine, const DesktopOptions& options, const std::function<void(SceneManager&)>& installScenes) {
  SceneManager& scenes = engine.sceneManager();
  if (installScenes) installScenes(scenes);
  if (!options.demo && options.startScene >= 0 && scenes.HasScene(options.startScene) &&
      scenes.LoadNow(options.startScene)) {
    return;
  }
  if (!options.demo && scenes.HasScene(0) && scenes.LoadNow(0)) return;
  Scene& demo = scenes.ResetToEmptyScene("Demo Course", -1);
  BuildDemoCourse(demo);
  BuildDemoHud(demo);
}

// Vsync paces most displays; this also holds a 120 Hz screen, or a driver without vsync, at 60.
void WaitForFrameEnd(double frameStart) {
  const double remaining = kFrameSeconds - (Now() - frameStart);
  if (remaining > 0.002) SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000.0));
  while (Now() - frameStart < kFrameSeconds) {
  }
}
}  // namespace

int RunDesktop(const DesktopOptions& options, const std::function<void(SceneManager&)>& installScenes) {
  const bool screenshotRun = !options.screenshotPath.empty();
  std::string error;
  SdlWindowSettings windowSettings;
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    windowSettings.width = options.windowWidth;
    windowSettings.height = options.windowHeight;
  }
  std::unique_ptr<SdlWindow> window = SdlWindow::Create(windowSettings, error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Renderer renderer;
  if (!renderer.Initialize()) return 1;

  Application::ForgetQuitRequest();
  Engine engine({.randomSeed = options.seed});
  auto& input = engine.GetOrAddSystem<InputSystem>().AddBackend<SdlInputBackend>(*window);
  // A screenshot must not depend on where the desktop put the keyboard focus meanwhile.
  Application::SetFocused(true);
  if (!screenshotRun) input.onFocusChanged = [](bool focused) { Application::SetFocused(focused); };
  Haptics::SetBackend(std::make_shared<SdlRumble>(input));
  // The rumble reads the input backend, which goes with the engine: it leaves first.
  struct RumbleRemoval {
    ~RumbleRemoval() { Haptics::SetBackend(nullptr); }
  } rumbleRemoval;
  // A screenshot run stays silent: it may run many times in a row on a build machine.
  if (!screenshotRun) {
    if (auto device = SdlAudioDevice::Open()) engine.GetOrAddSystem<AudioMixer>().SetDevice(std::move(device));
  }
  FrameThrottle throttle;
  engine.SetRenderCallback([&] {
    throttle.WaitForLastFrame();
    renderer.Render(window->drawableWidth(), window->drawableHeight(), engine.interpolationAlpha());
  });
  // The interface lays itself out for the window before the first scene builds it.
  Screen::SetResolution(window->drawableWidth(), window->drawableHeight());
  StartFirstScene(engine, options, installScenes);

  // One turn: Engine::Tick runs the whole frame (input polled first by SdlInputBackend, fixed
  // steps, updates, systems, then drawing through the render callback, interpolated between the
  // last two fixed steps); the finished picture is saved if asked, shown by the swap, and the
  // turn waits out the rest of its 1/60 s.
  const double begin = Now();
  long framesRun = 0;
  double last = begin;
  for (long frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    const double start = Now();
    const double elapsed = screenshotRun ? kFrameSeconds : start - last;
    last = start;
    // The window may have been resized or turned since the last frame.
    Screen::SetResolution(window->drawableWidth(), window->drawableHeight());
    engine.Tick(static_cast<float>(elapsed));
    // A closed window and the game's own quit (the menu's answer) leave the same way.
    if (input.quitRequested() || Application::quitRequested()) break;
    if (options.afterFrame) options.afterFrame(engine);
    const bool lastFrame = options.frames != 0 && frame + 1 == options.frames;
    if (lastFrame && screenshotRun &&
        !WriteScreenshot(options.screenshotPath, window->drawableWidth(), window->drawableHeight())) {
      return 1;
    }
    window->Swap();
    throttle.FrameSent();
    if (framesRun == 0) LogFirstFrame();
    ++framesRun;
    if (!screenshotRun) WaitForFrameEnd(start);
  }
  const double seconds = Now() - begin;
  if (seconds > 0.0) {
    char line[96];
    std::snprintf(line, sizeof line, "Ran %ld frames in %.2f s (%.1f frames/s)", framesRun, seconds,
                  static_cast<double>(framesRun) / seconds);
    Log::Info(line);
  }
  return 0;
}

}  // namespace ll
