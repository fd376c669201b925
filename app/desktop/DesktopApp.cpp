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

#include "app/desktop/SdlAudioDevice.h"
#include "app/desktop/SdlInputBackend.h"
#include "app/desktop/SdlRumble.h"
#include "app/desktop/SdlWindow.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "app/web/BrowserLoop.h"
#include "app/web/BrowserVibration.h"
#endif
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PlayerSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Screen.h"

namespace ll {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;  // the pace the game is tuned for

#if defined(__EMSCRIPTEN__)
// The browser build has no threads: the sounds are baked in a slice of each frame.
constexpr ClipBaker::Mode kSoundBaking = ClipBaker::Mode::InSlices;
#else
constexpr ClipBaker::Mode kSoundBaking = ClipBaker::Mode::OnWorker;
#endif

double Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

#if defined(__EMSCRIPTEN__)
// The browser paces its frames itself, and WebGL waits for no fence: nothing to throttle.
class FrameThrottle {
 public:
  void WaitForLastFrame() {}
  void FrameSent() {}
};
#else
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
#endif

#if defined(__EMSCRIPTEN__)
// In the browser the clock of performance.now() starts when the page began to load.
double MillisecondsSinceStart() { return emscripten_get_now(); }
#else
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
  for (int i = 3; i < 22 && fields >> field; ++i) {}
  unsigned long long ticks = 0;
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (!(fields >> ticks) || ticksPerSecond <= 0) return kStaticsMadeAt;
  return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
}

double MillisecondsSinceStart() { return (BootClockSeconds() - ProcessStartSeconds()) * 1000.0; }
#endif

void LogFirstFrame() {
  const double milliseconds = MillisecondsSinceStart();
  Log::Info("First frame after " + std::to_string(std::lround(milliseconds)) + " ms");
}

// Opens the scene asked for, else the game's first one. A game that gives neither still gets a
// window: an empty scene, and one line saying why nothing shows.
void StartFirstScene(Engine& engine, const DesktopOptions& options,
                     const std::function<void(SceneManager&)>& installScenes) {
  SceneManager& scenes = engine.sceneManager();
  if (installScenes) installScenes(scenes);
  if (options.startScene >= 0 && scenes.HasScene(options.startScene) && scenes.LoadNow(options.startScene)) return;
  if (scenes.HasScene(0) && scenes.LoadNow(0)) return;
  Log::Error("The game has no first scene to open; the window stays empty");
  scenes.ResetToEmptyScene("Empty", -1);
}

// Vsync paces most displays; this also holds a 120 Hz screen, or a driver without vsync, at 60.
void WaitForFrameEnd(double frameStart) {
  const double remaining = kFrameSeconds - (Now() - frameStart);
  if (remaining > 0.002) SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000.0));
  while (Now() - frameStart < kFrameSeconds) {}
}

// Everything one window of the game needs, made in the order the parts depend on each other and
// destroyed in reverse: the engine's services (the haptics backend, which reads the input
// backend, the saved progress) go with the engine.
class WindowedGame {
 public:
  WindowedGame(const DesktopOptions& options, std::unique_ptr<SdlWindow> window)
      : options_(options),
        screenshotRun_(!options.screenshotPath.empty()),
        window_(std::move(window)),
        engine_({.randomSeed = options.seed}) {}
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  bool Start(const std::function<void(SceneManager&)>& installScenes) {
    if (!renderer_.Initialize()) return false;
    if (options_.openSavedProgress) PlayerPrefs::UseStore(options_.openSavedProgress());
    if (options_.openSettings) PlayerSettings::Use(options_.openSettings());
    input_ = &engine_.GetOrAddSystem<InputSystem>().AddBackend<SdlInputBackend>(*window_);
    // A screenshot must not depend on where the desktop put the keyboard focus meanwhile.
    Application::SetFocused(true);
    if (!screenshotRun_) input_->onFocusChanged = [](bool focused) { Application::SetFocused(focused); };
#if defined(__EMSCRIPTEN__)
    Haptics::SetBackend(std::make_shared<BrowserVibration>());
#else
    Haptics::SetBackend(std::make_shared<SdlRumble>(*input_));
#endif
    WireSound();
    engine_.SetRenderCallback([this] {
      throttle_.WaitForLastFrame();
      renderer_.Render(window_->drawableWidth(), window_->drawableHeight(), engine_.interpolationAlpha());
    });
    // The interface lays itself out for the window before the first scene builds it.
    Screen::SetResolution(window_->drawableWidth(), window_->drawableHeight());
    StartFirstScene(engine_, options_, installScenes);
    begin_ = last_ = Now();
    return true;
  }

  // A screenshot run stays silent: it may run many times in a row on a build machine. The
  // sounds are synthesised while the menu shows, never on the way to the first frame.
  void WireSound() {
    AudioMixer& mixer = engine_.GetOrAddSystem<AudioMixer>();
    std::unique_ptr<SdlAudioDevice> device = screenshotRun_ ? nullptr : SdlAudioDevice::Open();
    if (!device) {
      // Nobody hears it: playback only advances, and no sound is made.
      mixer.SetDevice(std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
      return;
    }
    mixer.SetDevice(std::move(device));
    mixer.clipBaker().SetMode(kSoundBaking);
  }

  // One turn: Engine::Tick runs the whole frame (input polled first by SdlInputBackend, fixed
  // steps, updates, systems, then drawing through the render callback, interpolated between the
  // last two fixed steps); the finished picture is saved if asked and shown by the swap. False
  // once the game is over: the window closed, the game quit, the last of --frames ran, or the
  // screenshot could not be written (then exitCode is 1).
  bool RunFrame() {
    const double start = Now();
    const double elapsed = screenshotRun_ ? kFrameSeconds : start - last_;
    last_ = start;
    // The window may have been resized or turned since the last frame.
    Screen::SetResolution(window_->drawableWidth(), window_->drawableHeight());
    engine_.Tick(static_cast<float>(elapsed));
    // A closed window and the game's own quit (the menu's answer) leave the same way.
    if (input_->quitRequested() || Application::quitRequested()) return false;
    if (options_.afterFrame) options_.afterFrame(engine_);
    const bool lastFrame = options_.frames != 0 && framesRun_ + 1 == options_.frames;
    if (lastFrame && screenshotRun_ &&
        !WriteScreenshot(options_.screenshotPath, window_->drawableWidth(), window_->drawableHeight())) {
      exitCode_ = 1;
      return false;
    }
    window_->Swap();
    throttle_.FrameSent();
    if (framesRun_ == 0) LogFirstFrame();
    ++framesRun_;
    return !lastFrame;
  }

  void LogFrameRate() const {
    const double seconds = Now() - begin_;
    if (seconds <= 0.0) return;
    char line[96];
    std::snprintf(line, sizeof line, "Ran %ld frames in %.2f s (%.1f frames/s)", framesRun_, seconds,
                  static_cast<double>(framesRun_) / seconds);
    Log::Info(line);
  }

  bool screenshotRun() const { return screenshotRun_; }
  int exitCode() const { return exitCode_; }

 private:
  const DesktopOptions options_;
  const bool screenshotRun_;
  std::unique_ptr<SdlWindow> window_;
  Renderer renderer_;
  Engine engine_;
  SdlInputBackend* input_ = nullptr;
  FrameThrottle throttle_;
  double begin_ = 0.0;
  double last_ = 0.0;
  long framesRun_ = 0;
  int exitCode_ = 0;
};

std::unique_ptr<WindowedGame> OpenWindowedGame(const DesktopOptions& options,
                                               const std::function<void(SceneManager&)>& installScenes) {
  std::string error;
  SdlWindowSettings windowSettings;
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    windowSettings.width = options.windowWidth;
    windowSettings.height = options.windowHeight;
  }
  std::unique_ptr<SdlWindow> window = SdlWindow::Create(windowSettings, error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  auto game = std::make_unique<WindowedGame>(options, std::move(window));
  if (!game->Start(installScenes)) return nullptr;
  return game;
}
}  // namespace

int RunDesktop(const DesktopOptions& options, const std::function<void(SceneManager&)>& installScenes) {
  std::unique_ptr<WindowedGame> game = OpenWindowedGame(options, installScenes);
  if (!game) return 1;
#if defined(__EMSCRIPTEN__)
  // The browser calls each frame from its own loop; this never returns.
  RunFramesInBrowser([game = std::shared_ptr<WindowedGame>(std::move(game))] {
    if (game->RunFrame()) return true;
    game->LogFrameRate();
    return false;
  });
#endif
  for (;;) {
    const double start = Now();
    if (!game->RunFrame()) break;
    if (!game->screenshotRun()) WaitForFrameEnd(start);
  }
  game->LogFrameRate();
  return game->exitCode();
}

void ShowMessageBeforeQuitting(const std::string& title, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace ll
