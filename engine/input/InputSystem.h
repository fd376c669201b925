#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputBackend.h"
#include "engine/input/Touch.h"

namespace ll {

// How the named axes respond; the values players of the big engines are used to.
struct AxisSettings {
  float sensitivity = 3.0f;     // 1/s, how fast a held key drives the axis toward ±1
  float gravity = 3.0f;         // 1/s, how fast the axis falls back to 0 once keys are released
  bool snap = true;             // reversing jumps through 0 instead of gliding back first
  float stickDeadZone = 0.19f;  // stick readings below this magnitude count as 0
};

// The frame's view of every input device. Polls its backends at the very start of the frame
// (order -1000, before any other system and any game code) and then holds still until the next
// frame, so every reader in a frame agrees. Read it through the `Input` facade.
class InputSystem final : public EngineSystem {
 public:
  static constexpr int kMouseButtonCount = 3;

  InputSystem();
  ~InputSystem() override;

  // Backends are polled in the order they were added; the desktop's devices and the autopilot
  // can feed the game together.
  InputBackend& AddBackend(std::unique_ptr<InputBackend> backend);
  template <class T, class... Args>
  T& AddBackend(Args&&... args) {
    return static_cast<T&>(AddBackend(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  void RemoveBackend(const InputBackend& backend);

  AxisSettings& axisSettings() { return axisSettings_; }

  void BeginFrame() override;
  int order() const override { return -1000; }

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;

  // "Horizontal" (arrows, A/D, stick x) and "Vertical" (arrows, W/S, stick y); others read 0 and
  // log once per name.
  float GetAxis(const std::string& name);
  float GetAxisRaw(const std::string& name);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The i-th finger in the order the fingers came down.
  Touch GetTouch(int index) const;

  Vector2 mousePosition() const { return mousePosition_; }  // pixels, origin bottom-left
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // A finger is on the screen or a mouse button is held.
  bool anyPointerDown() const;

  Vector2 stick() const { return stick_; }  // raw, before the dead zone

 private:
  enum KeyFlag : std::uint8_t { kHeld = 1, kDown = 2, kUp = 4 };
  struct TouchRecord {
    Touch touch;
    Vector2 frameStartPosition;  // pixels, where the finger was when this frame began
  };
  struct Axis {
    std::string name;
    KeyCode negative[2];
    KeyCode positive[2];
    int stickComponent;  // 0 = x, 1 = y
    float smoothed = 0.0f;
  };

  void StartFrame();
  void DeliverEvents();
  bool Changes(const InputEvent& event) const;
  void Apply(const InputEvent& event);
  void ApplyStick(Vector2 deflection);
  TouchRecord* FindTouch(int fingerId);
  const TouchRecord* FindTouch(int fingerId) const;
  void FinishTouches();
  void SmoothAxes(float deltaTime);
  float KeyboardTarget(const Axis& axis) const;
  float StickValue(const Axis& axis) const;
  Axis* FindAxis(const std::string& name);
  bool ValidMouseButton(int button) const;
  static bool ValidKey(KeyCode key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCodeLimit; }
  std::uint8_t keyFlags(KeyCode key) const { return ValidKey(key) ? keys_[static_cast<std::size_t>(key)] : 0; }

  std::vector<std::unique_ptr<InputBackend>> backends_;
  std::vector<InputEvent> pending_;  // events held back for a later frame, oldest first
  AxisSettings axisSettings_;
  std::vector<Axis> axes_;
  std::set<std::string> reportedAxes_;
  mutable bool reportedMouseButton_ = false;
  bool reportedStick_ = false;
  mutable bool reportedKey_ = false;

  std::array<std::uint8_t, kKeyCodeLimit> keys_{};
  std::array<std::uint8_t, kMouseButtonCount> mouseButtons_{};
  std::vector<TouchRecord> touches_;
  Vector2 mousePosition_{};
  Vector2 stick_{};
};

}  // namespace ll
