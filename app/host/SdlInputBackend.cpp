/*
 * Drains SDL's event queue on each Poll and appends engine input events to the caller's list,
 * while quitting and focus changes become state kept here. Pointer positions leave in framebuffer
 * pixels with the origin at the bottom left, although SDL counts from the top. Gamepad buttons go
 * out as key events and the left stick as a vector. The open gamepad, its last stick position and
 * the fingers on the glass are remembered between polls. The window is held by reference and must
 * outlive this object.
 */
#include "app/host/SdlInputBackend.h"

#include <algorithm>
#include <cmath>

#include "app/host/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace ll {

namespace {
constexpr float kStickRange = 32767.0f;

struct KeyPair {
  SDL_Keycode sdl;
  KeyCode ours;
};

// Keys outside the printable range; printable ones share their ASCII code with ours.
constexpr KeyPair kSpecialKeys[] = {
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_AC_BACK, KeyCode::Escape},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
};

// Gamepad buttons play the keys a keyboard player would press.
struct ButtonPair {
  SDL_GameControllerButton button;
  KeyCode key;
};
// Several buttons may share a key: B and Back both send Escape, each with its own down and up. A
// button without a row here sends nothing.
constexpr ButtonPair kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyCode::Space},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_BACK, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Return},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
};

// SDL's axis runs from -32768 to 32767, so full negative divides to slightly less than -1 and the
// clamp brings it back to -1.
float StickAxis(Sint16 value) { return std::clamp(static_cast<float>(value) / kStickRange, -1.0f, 1.0f); }
}  // namespace

SdlInputBackend::SdlInputBackend(SdlWindow& window) : window_(window) {
  // A failure here is only logged: keyboard, mouse and touch work without these subsystems, and
  // controller_ stays null.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
    Log::Info(std::string("Gamepads are not available: ") + SDL_GetError());
  }
  // Touches arrive as touches; SDL's imitation mouse events would count every finger twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The same in the other direction: a mouse must not also arrive as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// The gamepad is closed while its subsystem is still up; after the quit the handle would no longer
// be valid.
SdlInputBackend::~SdlInputBackend() {
  if (controller_) SDL_GameControllerClose(controller_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

// Letters, digits and the six keys in the switch keep their numeric value; the rest must have a
// row in kSpecialKeys. A key found in neither, such as a comma, gives None, and HandleKey then
// drops it.
KeyCode SdlInputBackend::Translate(SDL_Keycode key) {
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
  switch (key) {
    case SDLK_BACKSPACE:
    case SDLK_TAB:
    case SDLK_RETURN:
    case SDLK_ESCAPE:
    case SDLK_SPACE:
    case SDLK_DELETE: return static_cast<KeyCode>(key);
    default: break;
  }
  for (const KeyPair& pair : kSpecialKeys) {
    if (pair.sdl == key) return pair.ours;
  }
  return KeyCode::None;
}

void SdlInputBackend::Poll(std::vector<InputEvent>& events) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, events);
  // Resized, turned or switched to or from fullscreen (F11, above: the framebuffer changes at
  // once, its size-changed event comes a frame later): input comes first in a frame, so the
  // interface this frame lays out, hits and draws for the size it is drawn at.
  Screen::SetResolution(window_.drawableWidth(), window_.drawableHeight());
}

void SdlInputBackend::Handle(const SDL_Event& event, std::vector<InputEvent>& events) {
  switch (event.type) {
    case SDL_QUIT: quitRequested_ = true; break;
    // An app sent to the background counts as one that lost focus, so the same callback serves
    // phones and desktops.
    case SDL_APP_WILLENTERBACKGROUND: SetFocus(false); break;
    case SDL_APP_DIDENTERFOREGROUND: SetFocus(true); break;
    case SDL_WINDOWEVENT: HandleWindow(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key, events); break;
    case SDL_MOUSEMOTION:
      // Motion that SDL made up from a touch is skipped here too, since the finger events already
      // carry it.
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        events.push_back(
            {.type = InputEvent::Type::MouseMove, .position = MousePixels(event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // SDL numbers left, middle, right; the engine left, right, middle.
      const int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 at = MousePixels(event.button.x, event.button.y);
      // The move goes first, so the pointer already stands at the place of the press or release
      // when the button event is read.
      events.push_back({.type = InputEvent::Type::MouseMove, .position = at});
      // Whatever is neither left nor right goes out as id 2, side buttons included.
      events.push_back({.type = down ? InputEvent::Type::MouseButtonDown : InputEvent::Type::MouseButtonUp,
                        .id = button,
                        .position = at});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event.tfinger, events); break;
    // SDL puts a device index in this field when a gamepad arrives but an instance id when it
    // leaves, so the two calls take different kinds of number.
    case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pulled gamepad must not leave the runner steering.
      if (CloseController(event.cdevice.which)) events.push_back({.type = InputEvent::Type::Stick, .position = stick_});
      break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL reports one axis at a time, so stick_ keeps the other one and each event carries both.
      // Pushing the stick fully down gives 32767, which becomes y = -1. Other axes, such as the
      // triggers, leave through the break and send nothing.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick_.x = StickAxis(event.caxis.value);
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick_.y = -StickAxis(event.caxis.value);  // up is +
      else
        break;
      events.push_back({.type = InputEvent::Type::Stick, .position = stick_});
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: HandleControllerButton(event.cbutton, events); break;
    default: break;
  }
}

void SdlInputBackend::HandleWindow(const SDL_WindowEvent& event) {
  // Some window managers minimise a window without taking its keyboard focus first; a browser
  // hides the game's tab (the page's visibility) without a word about the focus.
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST || event.event == SDL_WINDOWEVENT_MINIMIZED ||
      event.event == SDL_WINDOWEVENT_HIDDEN) {
    SetFocus(false);
  } else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED)
    SetFocus(true);
  else if (event.event == SDL_WINDOWEVENT_CLOSE)
    quitRequested_ = true;
}

// One loss of focus can be reported more than once, for example as minimised and then as focus
// lost; the comparison lets the callback run once per real change. The new state is stored before
// the call, so a callback that asks focused() gets the new answer.
void SdlInputBackend::SetFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (onFocusChanged) onFocusChanged(focused);
}

void SdlInputBackend::HandleKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& events) {
  if (event.repeat) return;  // held keys are states, not repeated presses
  const KeyCode key = Translate(event.keysym.sym);
  if (key == KeyCode::None) return;
  const bool down = event.type == SDL_KEYDOWN;
  // Only the press toggles, or the release would switch straight back. F11 is still passed on to
  // the engine like other keys.
  if (down && key == KeyCode::F11) window_.ToggleFullscreen();
  events.push_back({.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, .key = key});
}

void SdlInputBackend::HandleFinger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& events) {
  // Finger coordinates are 0..1 of the window, top-left origin.
  const Vector2 at{event.x * static_cast<float>(window_.drawableWidth()),
                   (1.0f - event.y) * static_cast<float>(window_.drawableHeight())};
  // Only a touch going down may claim a number. A move or lift from a finger that was never seen
  // going down gets -1 and is dropped.
  if (event.type == SDL_FINGERDOWN) {
    events.push_back({.type = InputEvent::Type::PointerDown, .id = FingerId(event.fingerId, true), .position = at});
  } else if (event.type == SDL_FINGERMOTION) {
    const int id = FingerId(event.fingerId, false);
    if (id >= 0) events.push_back({.type = InputEvent::Type::PointerMove, .id = id, .position = at});
  } else {
    // The number is looked up before the entry is erased, because the PointerUp must carry the id
    // its PointerDown had. Erasing then frees that number for the next finger.
    const int id = FingerId(event.fingerId, false);
    if (id >= 0) events.push_back({.type = InputEvent::Type::PointerUp, .id = id, .position = at});
    fingers_.erase(event.fingerId);
  }
}

// Gives the small number that stands for an SDL finger, or -1 when it is unknown and allocate is
// false. With fingers 0 and 1 down, lifting the first frees 0; the next finger gets 0 while the
// other keeps 1 for as long as it touches.
int SdlInputBackend::FingerId(SDL_FingerID finger, bool allocate) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Reuse the smallest free number, as phones do, so ids stay small.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  fingers_[finger] = id;
  return id;
}

// Sends the button as a press or release of its key in kButtons, so game code that reads keys
// needs no gamepad case of its own.
void SdlInputBackend::HandleControllerButton(const SDL_ControllerButtonEvent& event, std::vector<InputEvent>& events) {
  const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
  for (const ButtonPair& pair : kButtons) {
    if (pair.button == event.button) {
      events.push_back({.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, .key = pair.key});
      return;
    }
  }
}

void SdlInputBackend::OpenController(int deviceIndex) {
  if (controller_) return;  // one gamepad steers; others are ignored until it leaves
  controller_ = SDL_GameControllerOpen(deviceIndex);
  if (!controller_)
    Log::Error(std::string("Gamepad could not be opened: ") + SDL_GetError());
  else
    Log::Info(std::string("Gamepad connected: ") + SDL_GameControllerName(controller_));
}

// True only when the gamepad that left is the open one; another one leaving changes nothing. The
// stick is set back to zero here because no axis event will follow, and Handle sends that centred
// position on.
bool SdlInputBackend::CloseController(SDL_JoystickID instance) {
  if (!controller_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) != instance) return false;
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  stick_ = {};
  return true;
}

// Mouse events come in window points from the top left, so they are scaled first and then flipped.
// At 2 pixels per point and a framebuffer 1920 high, y = 100 becomes 1920 - 200 = 1720.
Vector2 SdlInputBackend::MousePixels(int x, int y) const {
  const float scale = window_.pixelsPerPoint();
  return {static_cast<float>(x) * scale, static_cast<float>(window_.drawableHeight()) - static_cast<float>(y) * scale};
}

}  // namespace ll
