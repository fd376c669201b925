#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"

namespace ll {

class Engine;
class KeyValueStore;
class SettingsFile;

struct DesktopOptions {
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

// The windowed game: opens the window, wires the SDL devices into the engine, and runs frames
// of real time at 60 per second, drawing each one, until the window closes or `frames` have
// run. With a screenshot path the frames are fixed at 1/60 s so the picture is repeatable (and
// losing the window's focus pauses nothing). Focus changes reach Application, a gamepad's motors
// give the haptic pulses, and the first frame shown logs "First frame after N ms" (from the start
// of the process).
// Returns the process exit code (1 when no window could be opened).
int RunDesktop(const DesktopOptions& options, const std::function<void(SceneManager&)>& installScenes);

// Tells the player why the game quits before its window opens, in a box of the desktop's own, and
// returns once the player has closed it. A desktop that shows no such box (no display) shows
// nothing: the caller has printed the message already.
void ShowMessageBeforeQuitting(const std::string& title, const std::string& message);

}  // namespace ll
