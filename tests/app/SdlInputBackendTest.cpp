/*
 * Checks that SDL input steers, pauses and quits the game and that haptic pulses reach a gamepad.
 * The fixture opens an offscreen window and adds the SDL backend to the engine's input system.
 * Tests then queue events or set the virtual gamepad's state, run frames so the backend can read
 * them, and look at Input, the race or the recorded rumbles. The level must be open before the
 * race is started through its button, and the gamepad attached before its stick or buttons are
 * set.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/host/SdlInputBackend.h"
#include "app/desktop/SdlRumble.h"
#include "app/host/SdlWindow.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/UIEventSystem.h"
#include "game/course/AndroidManager.h"
#include "game/prefabs/CoursePrefabs.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/UIManager.h"
#include "tests/app/SystemLibrariesAtWork.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

// The largest value of SDL's signed 16-bit axis. A share of 0.8 becomes 26214 and 0.1 becomes
// 3277.
constexpr float kStickRange = 32767.0f;

// What the rumble was asked for, by SDL's own call or by the virtual gamepad's motors.
struct RumbleRecord {
  // Stays null in records made by the virtual gamepad's motors, whose callback is told neither
  // controller nor duration.
  SDL_GameController* controller = nullptr;
  Uint16 low = 0;
  Uint16 high = 0;
  Uint32 milliseconds = 0;
};
// Global because the virtual gamepad's C callback captures nothing and so cannot reach the
// fixture. The fixture's constructor empties it for each test.
std::vector<RumbleRecord> rumbles;

// Matches the signature of SDL_GameControllerRumble, so it can stand in for it; 0 is SDL's code
// for success.
int RecordRumble(SDL_GameController* controller, Uint16 low, Uint16 high, Uint32 milliseconds) {
  rumbles.push_back({controller, low, high, milliseconds});
  return 0;
}

// Maps a strength of 0..1 to SDL's 0..65535, rounded to nearest: 0.25 gives 16384 and 1.0 gives
// 65535. A strength above 1 would not fit in the Uint16.
Uint16 MotorLevel(float strength) { return static_cast<Uint16>(std::lround(strength * 65535.0f)); }

// A race level in a live engine whose devices are SDL's: an offscreen window, SDL's event queue
// (keys and touches pushed into it) and a virtual gamepad SDL sees as a game controller.
class SdlInputBackendTest : public RaceFixture {
 protected:
  SdlInputBackendTest() {
    // Has to be set before SDL's video starts; the 1 replaces a driver already named in the
    // environment.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The offscreen window never has the keyboard focus SDL otherwise asks of gamepad events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Lives to the end of the constructor, so it covers the window's creation as well as SDL's
    // start.
    const SystemLibrariesAtWork starting;
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    window = SdlWindow::Create({}, windowError);
    // Without a window `sdl` stays null, which the destructor allows for.
    if (window) sdl = &engine->GetOrAddSystem<InputSystem>().AddBackend<SdlInputBackend>(*window);
    rumbles.clear();
  }
  // Tears down in dependency order: the backend goes before the window it was given by reference.
  // SDL's event queue is shared by the whole process, so it is flushed to keep leftover events out
  // of the next test.
  ~SdlInputBackendTest() override {
    if (gamepadIndex >= 0) SDL_JoystickDetachVirtual(gamepadIndex);
    if (sdl) engine->GetOrAddSystem<InputSystem>().RemoveBackend(*sdl);
    const SystemLibrariesAtWork stopping;
    window.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  }
  // gtest's ASSERT macros cannot be used in a constructor, so a failed window is reported here,
  // and the test body is then skipped.
  void SetUp() override { ASSERT_TRUE(window) << windowError; }

  // Sets `ui`, which PauseMenuShown dereferences.
  void OpenLevel() {
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    Begin();
  }
  void StartTheRace() {
    ASSERT_TRUE(UIEventSystem::PressButton("StartButton"));
    Frame();
    ASSERT_TRUE(race.manager->gameStarted);
  }

  // Plugs in the gamepad and lets the backend open it.
  void AttachGamepad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With every controller axis and button present, SDL's controller enum values serve directly
    // as the joystick's raw indices in SetStickX and SetButton.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual gamepad";
    desc.Rumble = [](void*, Uint16 low, Uint16 high) {
      rumbles.push_back({nullptr, low, high, 0});
      return 0;
    };
    gamepadIndex = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(gamepadIndex, 0) << SDL_GetError();
    // The backend learns of the new device only while a frame runs.
    Frame();
    ASSERT_TRUE(sdl->gamepadConnected());
  }
  SDL_Joystick* Gamepad() { return SDL_GameControllerGetJoystick(sdl->controller()); }
  // Takes a share of -1..1. This sets a state that holds until changed, not a queued event, and it
  // shows once SDL next updates its joysticks.
  void SetStickX(float share) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(Gamepad(), SDL_CONTROLLER_AXIS_LEFTX,
                                         static_cast<Sint16>(std::lround(share * kStickRange))),
              0);
  }
  void SetButton(SDL_GameControllerButton button, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(Gamepad(), button, down ? SDL_PRESSED : SDL_RELEASED), 0);
  }

  // Fills in the keycode but no scancode, and leaves SDL's own keyboard state alone, so the
  // backend has only the event to go by.
  static void PushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // Window coordinates 0..1 from the top left, as SDL gives fingers.
  static void PushFinger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    // The ids are the same in every call, so down, motion and up belong to one finger.
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 7;
    event.tfinger.x = x;
    event.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  float RunnerX() { return runner().transform().position().x; }
  bool PauseMenuShown() const { return ui->pauseMenu && ui->pauseMenu->activeInHierarchy(); }

  std::string windowError;
  std::unique_ptr<SdlWindow> window;
  SdlInputBackend* sdl = nullptr;
  // -1 while nothing is attached. A test that detaches the gamepad itself must put -1 back, or the
  // destructor would detach it again.
  int gamepadIndex = -1;
  game::UIManager* ui = nullptr;
};

// One way a player steers right, and whether it should move the runner.
struct SteerCase {
  // Becomes part of the test's name, so only letters, digits and underscores will do.
  const char* name;
  SDL_Keycode key;  // SDLK_UNKNOWN: the gamepad's stick instead
  float stick;      // share of the stick's range to the right
  bool moves;
};

class SdlSteeringTest : public SdlInputBackendTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SdlSteeringTest, MovesTheRunnerSidewaysPastTheDeadZone) {
  OpenLevel();
  // Attached for the keyboard cases too, so a stick at rest must not cancel the key.
  AttachGamepad();
  StartTheRace();
  const float before = RunnerX();
  if (GetParam().key != SDLK_UNKNOWN)
    PushKey(GetParam().key, true);
  else
    SetStickX(GetParam().stick);
  // The key is never released and the stick never recentred, so the steering is held for the whole
  // half second.
  Simulate(0.5f);
  const float axis = Input::GetAxis("Horizontal");
  const float moved = RunnerX() - before;
  if (GetParam().moves) {
    EXPECT_GT(axis, 0.5f);
    EXPECT_GT(moved, 0.5f);
  } else {
    // Exactly zero: the dead zone must swallow the input, not just shrink it.
    EXPECT_EQ(axis, 0.0f);
    EXPECT_NEAR(moved, 0.0f, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, SdlSteeringTest,
                         ::testing::Values(SteerCase{"RightArrow", SDLK_RIGHT, 0.0f, true},
                                           SteerCase{"DKey", SDLK_d, 0.0f, true},
                                           SteerCase{"Stick", SDLK_UNKNOWN, 0.8f, true},
                                           SteerCase{"StickInsideTheDeadZone", SDLK_UNKNOWN, 0.1f, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SdlInputBackendTest, FingerDraggedRightSteersThroughTheFloatingJoystick) {
  OpenLevel();
  StartTheRace();
  const float before = RunnerX();
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.7f);
  // Lets the touch begin at 0.5 before the drag to 0.8 is queued.
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 0.5f * static_cast<float>(window->drawableWidth()), 1.0f);
  PushFinger(SDL_FINGERMOTION, 0.8f, 0.7f);
  Simulate(0.5f);
  EXPECT_GT(RunnerX() - before, 0.5f);
  PushFinger(SDL_FINGERUP, 0.8f, 0.7f);
  Frame();
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// The back key of each device reads as Escape, which pauses a race under way.
struct BackCase {
  const char* name;
  SDL_Keycode key;  // SDLK_UNKNOWN: the gamepad button instead
  SDL_GameControllerButton button;
};

class SdlBackKeyTest : public SdlInputBackendTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(SdlBackKeyTest, PausesTheRaceAndAgainResumesIt) {
  OpenLevel();
  AttachGamepad();
  StartTheRace();
  Simulate(0.3f);
  // Key down and up are separate events and can share a frame. A gamepad button is a state, so
  // without a frame between, the release would overwrite the press before it was read.
  const auto press = [&] {
    if (GetParam().key != SDLK_UNKNOWN) {
      PushKey(GetParam().key, true);
      PushKey(GetParam().key, false);
    } else {
      SetButton(GetParam().button, true);
      Frame();
      SetButton(GetParam().button, false);
    }
    Frame();
  };
  press();
  EXPECT_TRUE(race.manager->gamePaused);
  EXPECT_TRUE(PauseMenuShown());
  // Had the pause lifted by itself in this time, the second press would pause the race again and
  // the last check would fail.
  Simulate(0.5f);
  press();
  EXPECT_FALSE(race.manager->gamePaused);
}

INSTANTIATE_TEST_SUITE_P(Devices, SdlBackKeyTest,
                         ::testing::Values(BackCase{"EscapeKey", SDLK_ESCAPE, SDL_CONTROLLER_BUTTON_INVALID},
                                           BackCase{"AndroidBackKey", SDLK_AC_BACK, SDL_CONTROLLER_BUTTON_INVALID},
                                           BackCase{"GamepadBack", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_BACK},
                                           BackCase{"GamepadB", SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_B}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SdlInputBackendTest, BoosterRumblesTheGamepadForTheObstaclePulse) {
  Floor();
  game::SpawnObstacle(*scene, game::Obstacles::ObstaclesTypes::Booster, {0, 0.5f, 6}, {4, 1, 1});
  Begin();
  AttachGamepad();
  Haptics::SetBackend(std::make_shared<SdlRumble>(*sdl, SdlRumbleSettings{}, RecordRumble));
  StartRace();
  const float start = runner().defaultForwardMoveSpeed;
  // Stops at the first step that shows the boost, or after 120 steps, which the assertion below
  // tells apart.
  for (int i = 0; i < 120 && runner().forwardMoveSpeed <= start; ++i) Steps(1);
  ASSERT_GT(runner().forwardMoveSpeed, start) << "the runner never reached the booster";

  ASSERT_EQ(rumbles.size(), 1u);
  const SdlRumbleSettings settings;
  EXPECT_EQ(rumbles[0].controller, sdl->controller());
  EXPECT_EQ(rumbles[0].low, MotorLevel(settings.lowFrequencyStrength));
  EXPECT_EQ(rumbles[0].high, MotorLevel(settings.highFrequencyStrength));
  EXPECT_EQ(rumbles[0].milliseconds,
            static_cast<Uint32>(std::lround(game::AndroidManager::kGamepadPulseSeconds * 1000.0f)));
}

TEST_F(SdlInputBackendTest, PulseReachesTheGamepadsMotorsThroughSdl) {
  AttachGamepad();
  // Unequal strengths, 16384 and 65535 as motor levels, would reveal swapped motors.
  const SdlRumbleSettings settings{.lowFrequencyStrength = 0.25f, .highFrequencyStrength = 1.0f};
  // No recorder is passed here, so the pulse goes through SDL to the virtual gamepad's own
  // callback.
  Haptics::SetBackend(std::make_shared<SdlRumble>(*sdl, settings));
  ASSERT_TRUE(Haptics::Pulse(0.2f));
  // Only the first record counts, as SDL may call the motors again to stop them.
  ASSERT_FALSE(rumbles.empty());
  EXPECT_EQ(rumbles.front().low, MotorLevel(settings.lowFrequencyStrength));
  EXPECT_EQ(rumbles.front().high, MotorLevel(settings.highFrequencyStrength));
}

TEST_F(SdlInputBackendTest, PulseWithoutAGamepadAsksNothingOfSdl) {
  // With the recorder in place, an empty list proves that no rumble call was attempted.
  Haptics::SetBackend(std::make_shared<SdlRumble>(*sdl, SdlRumbleSettings{}, RecordRumble));
  EXPECT_FALSE(Haptics::Pulse(0.2f));
  EXPECT_TRUE(rumbles.empty());
}

TEST_F(SdlInputBackendTest, PulledGamepadLeavesTheStickCentred) {
  AttachGamepad();
  SetStickX(0.9f);
  Frame();
  ASSERT_GT(Input::GetAxis("Horizontal"), 0.8f);
  ASSERT_EQ(SDL_JoystickDetachVirtual(gamepadIndex), 0);
  gamepadIndex = -1;
  Frame();
  EXPECT_FALSE(sdl->gamepadConnected());
  // The stick was at 0.9 when the gamepad went, so this zero must come from the disconnection.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

struct LeaveCase {
  const char* name;
  Uint8 windowEvent;
};

class SdlLeaveTest : public SdlInputBackendTest, public ::testing::WithParamInterface<LeaveCase> {};

// The player switched away: another window took the keys, the window went to the task bar, or
// the browser hid the game's tab. The race waits under its pause menu.
TEST_P(SdlLeaveTest, PausesTheRace) {
  // Connects the backend's focus report to the application, which the fixture does not do.
  sdl->onFocusChanged = [](bool focused) { Application::SetFocused(focused); };
  OpenLevel();
  StartTheRace();
  Simulate(0.3f);
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // Addresses the event to the fixture's own window.
  event.window.windowID = SDL_GetWindowID(window->handle());
  event.window.event = GetParam().windowEvent;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  Frame();
  EXPECT_FALSE(Application::isFocused());
  EXPECT_TRUE(race.manager->gamePaused);
  EXPECT_TRUE(PauseMenuShown());
}

INSTANTIATE_TEST_SUITE_P(Ways, SdlLeaveTest,
                         ::testing::Values(LeaveCase{"FocusLost", SDL_WINDOWEVENT_FOCUS_LOST},
                                           LeaveCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED},
                                           LeaveCase{"TabHidden", SDL_WINDOWEVENT_HIDDEN}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SdlInputBackendTest, WindowClosedIsAQuitRequest) {
  // Rules out a request left from before, so the one seen later comes from the pushed event.
  ASSERT_FALSE(sdl->quitRequested());
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  Frame();
  EXPECT_TRUE(sdl->quitRequested());
}

}  // namespace
}  // namespace ll::test
