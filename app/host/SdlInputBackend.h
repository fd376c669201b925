#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/input/InputBackend.h"

namespace ll {

class SdlWindow;

// The desktop's devices as input events: keyboard, mouse, touch screens and one gamepad. It
// also pumps SDL's window events (the engine polls it first thing every frame), so it is where
// quitting, focus changes and the fullscreen key are noticed.
class SdlInputBackend final : public InputBackend {
 public:
  explicit SdlInputBackend(SdlWindow& window);
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  void Poll(std::vector<InputEvent>& events) override;

  // The window was closed (or the system asked the game to quit).
  bool quitRequested() const { return quitRequested_; }
  // Whether the window has keyboard focus (minimising it loses focus too); the game pauses when
  // it loses it.
  bool focused() const { return focused_; }
  // Called with the new state whenever focus changes.
  std::function<void(bool focused)> onFocusChanged;

  bool gamepadConnected() const { return controller_ != nullptr; }
  // The gamepad that steers (its rumble motors give the haptic pulses); null when none is open.
  SDL_GameController* controller() const { return controller_; }

  // SDL's key to ours; None for keys the game does not track. Android's back key is Escape.
  static KeyCode Translate(SDL_Keycode key);

 private:
  void Handle(const SDL_Event& event, std::vector<InputEvent>& events);
  void HandleWindow(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& events);
  void HandleFinger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& events);
  void HandleControllerButton(const SDL_ControllerButtonEvent& event, std::vector<InputEvent>& events);
  void OpenController(int deviceIndex);
  bool CloseController(SDL_JoystickID instance);
  Vector2 MousePixels(int x, int y) const;
  int FingerId(SDL_FingerID finger, bool allocate);
  void SetFocus(bool focused);

  SdlWindow& window_;
  SDL_GameController* controller_ = nullptr;
  Vector2 stick_{};
  std::map<SDL_FingerID, int> fingers_;  // SDL's finger ids to small stable ones
  bool quitRequested_ = false;
  bool focused_ = true;
};

}  // namespace ll
