#include "app/host/WindowedGame.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/host/SdlAudioDevice.h"
#include "app/host/SdlInputBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PlayerSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Screen.h"

namespace ll {

namespace {

// Opens the scene asked for, else the game's first one. A game that gives neither still gets a
// window: an empty scene, and one line saying why nothing shows.
void StartFirstScene(Engine& engine, const WindowedOptions& options,
                     const std::function<void(SceneManager&)>& installScenes) {
  SceneManager& scenes = engine.sceneManager();
  if (installScenes) installScenes(scenes);
  if (options.startScene >= 0 && scenes.HasScene(options.startScene) && scenes.LoadNow(options.startScene)) return;
  if (scenes.HasScene(0) && scenes.LoadNow(0)) return;
  Log::Error("The game has no first scene to open; the window stays empty");
  scenes.ResetToEmptyScene("Empty", -1);
}

}  // namespace

double SdlSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Everything one window of the game needs is made in the order the parts depend on each other and
// destroyed in reverse: the engine's services (the haptics backend, which reads the input
// backend, the saved progress) go with the engine.
WindowedGame::WindowedGame(const WindowedOptions& options, HostParts parts, std::unique_ptr<SdlWindow> window)
    : options_(options),
      parts_(std::move(parts)),
      screenshotRun_(!options.screenshotPath.empty()),
      window_(std::move(window)),
      engine_({.randomSeed = options.seed}),
      throttle_(parts_.throttleFrames) {}

std::unique_ptr<WindowedGame> WindowedGame::Open(const WindowedOptions& options, HostParts parts,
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
  auto game = std::make_unique<WindowedGame>(options, std::move(parts), std::move(window));
  if (!game->Start(installScenes)) return nullptr;
  return game;
}

bool WindowedGame::Start(const std::function<void(SceneManager&)>& installScenes) {
  if (!renderer_.Initialize()) return false;
  if (options_.openSavedProgress) PlayerPrefs::UseStore(options_.openSavedProgress());
  if (options_.openSettings) PlayerSettings::Use(options_.openSettings());
  input_ = &engine_.GetOrAddSystem<InputSystem>().AddBackend<SdlInputBackend>(*window_);
  // A screenshot must not depend on where the desktop put the keyboard focus meanwhile.
  Application::SetFocused(true);
  if (!screenshotRun_) input_->onFocusChanged = [](bool focused) { Application::SetFocused(focused); };
  Haptics::SetBackend(parts_.haptics(*input_));
  Application::SetUrlOpener(parts_.urlOpener());
  WireSound();
  engine_.SetRenderCallback([this] {
    throttle_.WaitForLastFrame();
    renderer_.Render(window_->drawableWidth(), window_->drawableHeight(), engine_.interpolationAlpha());
  });
  // The interface lays itself out for the window before the first scene builds it.
  Screen::SetResolution(window_->drawableWidth(), window_->drawableHeight());
  StartFirstScene(engine_, options_, installScenes);
  begin_ = last_ = SdlSeconds();
  return true;
}

// A screenshot run stays silent: it may run many times in a row on a build machine. The
// sounds are synthesised while the menu shows, never on the way to the first frame.
void WindowedGame::WireSound() {
  AudioMixer& mixer = engine_.GetOrAddSystem<AudioMixer>();
  std::unique_ptr<SdlAudioDevice> device = screenshotRun_ ? nullptr : SdlAudioDevice::Open();
  if (!device) {
    // Nobody hears it: playback only advances, and no sound is made.
    mixer.SetDevice(std::make_unique<NullAudioDevice>(NullAudioDevice::kDefaultSampleRate, false));
    return;
  }
  mixer.SetDevice(std::move(device));
  mixer.clipBaker().SetMode(parts_.soundBaking);
}

// Engine::Tick runs the whole frame (input polled first by SdlInputBackend, fixed steps, updates,
// systems, then drawing through the render callback, interpolated between the last two fixed
// steps); the finished picture is saved if asked and shown by the swap.
bool WindowedGame::RunFrame() {
  const double start = SdlSeconds();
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
  if (framesRun_ == 0) {
    Log::Info("First frame after " + std::to_string(std::lround(parts_.millisecondsSinceStart())) + " ms");
  }
  ++framesRun_;
  return !lastFrame;
}

void WindowedGame::LogFrameRate() const {
  const double seconds = SdlSeconds() - begin_;
  if (seconds <= 0.0) return;
  char line[96];
  std::snprintf(line, sizeof line, "Ran %ld frames in %.2f s (%.1f frames/s)", framesRun_, seconds,
                static_cast<double>(framesRun_) / seconds);
  Log::Info(line);
}

void ShowMessageBeforeQuitting(const std::string& title, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace ll
