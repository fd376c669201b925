#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/host/FrameThrottle.h"
#include "app/host/SdlWindow.h"
#include "engine/audio/ClipBaker.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"

namespace ll {

class HapticsBackend;
class KeyValueStore;
class SdlInputBackend;
class SettingsFile;
class UrlOpener;

struct WindowedOptions {
  std::string screenshotPath;  // written after the last frame; empty writes none
  long frames = 0;             // frames to run; 0 runs until the window is closed
  std::uint64_t seed = 1;      // seeds the game's random choices
  int startScene = -1;         // build index to open instead of the first scene; -1: the first
  int windowWidth = 0;         // window points; 0 (either side) opens the default portrait window
  int windowHeight = 0;        // window points
  // Opens the saved progress the game plays with, once the game's engine exists; the engine alone
  // holds it and closes it when the game ends. Empty: a fresh store in memory.
  std::function<std::shared_ptr<KeyValueStore>()> openSavedProgress;
  // Chooses where the player's settings are kept, once the game's engine exists. Empty: in memory.
  std::function<std::shared_ptr<SettingsFile>()> openSettings;
  // Called after every frame has run, before it is shown: lets the game play for the player
  // (the autopilot of an attract demo). Empty: nobody but the player plays.
  std::function<void(Engine&)> afterFrame;
};

// What a back end puts into the windowed game where platforms differ (docs/hosts.md).
struct HostParts {
  ClipBaker::Mode soundBaking = ClipBaker::Mode::OnWorker;  // how the sounds are made while the menu shows
  bool throttleFrames = true;  // false where the platform paces the frames and the GPU waits for no fence
  // The haptic pulses of the vibration switch; may read the input backend's gamepads.
  std::function<std::shared_ptr<HapticsBackend>(const SdlInputBackend&)> haptics;
  std::function<std::shared_ptr<UrlOpener>()> urlOpener;  // shows the game's web pages
  std::function<double()> millisecondsSinceStart;         // since the process (or the page) began
};

// The game in a window, the part every platform shares: the SDL window and GL ES renderer, the
// engine with the SDL input and sound devices wired in, and one frame of real time at a time. A
// back end (app/desktop/DesktopHost.cpp, app/web/BrowserHost.cpp) opens it with its own parts and
// runs the frames from its own loop. With a screenshot path the frames are fixed at 1/60 s so the
// picture is repeatable (and losing the window's focus pauses nothing). Focus changes reach
// Application, and the first frame shown logs "First frame after N ms".
class WindowedGame {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;  // the pace the game is tuned for

  // Null (the reason printed) when no window or renderer could be made.
  static std::unique_ptr<WindowedGame> Open(const WindowedOptions& options, HostParts parts,
                                            const std::function<void(SceneManager&)>& installScenes);

  WindowedGame(const WindowedOptions& options, HostParts parts, std::unique_ptr<SdlWindow> window);
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // One turn of the game, drawn and shown. False once the game is over: the window closed, the
  // game quit, the last of `frames` ran, or the screenshot could not be written (exitCode 1).
  bool RunFrame();
  void LogFrameRate() const;

  bool screenshotRun() const { return screenshotRun_; }
  int exitCode() const { return exitCode_; }

 private:
  bool Start(const std::function<void(SceneManager&)>& installScenes);
  void WireSound();

  const WindowedOptions options_;
  const HostParts parts_;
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

// Seconds on SDL's steady clock: what the frames of every SDL host are paced by.
double SdlSeconds();

// Tells the player why the game quits before its window opens, in a box of the platform's own, and
// returns once the player has closed it. A platform that shows no such box (no display) shows
// nothing: the caller has printed the message already.
void ShowMessageBeforeQuitting(const std::string& title, const std::string& message);

}  // namespace ll
