/*
 * Turns the event streams of the backends into key, mouse, touch and axis states that hold for one
 * frame. BeginFrame clears the one-frame flags and drops finished touches, then applies events,
 * then derives touch movement and smoothed axes from the result. A second press or release on the
 * same key, finger or button within a frame goes into pending_ and is tried again next frame. The
 * getters read the stored state, and requests for unknown keys, buttons, axes or touches get
 * neutral values.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace ll {
namespace {

using Type = InputEvent::Type;

// Tells the changes that are limited to one per channel and frame from plain motion, which may be
// applied many times in a frame with the last value winning.
bool IsTransition(Type type) {
  switch (type) {
    case Type::KeyDown:
    case Type::KeyUp:
    case Type::PointerDown:
    case Type::PointerUp:
    case Type::PointerCancel:
    case Type::MouseButtonDown:
    case Type::MouseButtonUp: return true;
    default: return false;
  }
}

// Events on one key, one finger or one mouse button form a channel; their order matters, the
// order between channels does not.
std::uint64_t Channel(const InputEvent& event) {
  // Going through uint32 keeps a negative id out of the upper half, where the device tag sits:
  // finger -1 becomes 0x2FFFFFFFF instead of overwriting the tag with ones.
  const auto low = [](int value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)); };
  switch (event.type) {
    case Type::KeyDown:
    case Type::KeyUp: return (1ull << 32) | low(static_cast<int>(event.key));
    case Type::PointerDown:
    case Type::PointerMove:
    case Type::PointerUp:
    case Type::PointerCancel: return (2ull << 32) | low(event.id);
    case Type::MouseButtonDown:
    case Type::MouseButtonUp: return (3ull << 32) | low(event.id);
    default: return 0;  // mouse motion and the stick are plain states
  }
}

bool Contains(const std::vector<std::uint64_t>& channels, std::uint64_t channel) {
  return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

// A finished touch stays in touches_ until the next StartFrame so that readers can see its last
// phase, so code that looks for a finger still down has to ask this.
bool IsActive(TouchPhase phase) { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }

}  // namespace

InputSystem::InputSystem() {
  axes_.push_back({"Horizontal", {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}, 0});
  axes_.push_back({"Vertical", {KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}, 1});
}

InputSystem::~InputSystem() = default;

// The system owns the backend. The returned reference survives later additions, because growing
// the vector moves the pointers and not the backends, and it ends with RemoveBackend.
InputBackend& InputSystem::AddBackend(std::unique_ptr<InputBackend> backend) {
  backends_.push_back(std::move(backend));
  return *backends_.back();
}

// Matches by address and destroys the backend. Events of it that already wait in pending_ are
// still delivered.
void InputSystem::RemoveBackend(const InputBackend& backend) {
  std::erase_if(backends_, [&](const std::unique_ptr<InputBackend>& b) { return b.get() == &backend; });
}

// The order matters: old flags must go before new events set theirs, and touch deltas and axes
// need the state after the last event. Axes use unscaled time, so their response does not follow
// the game's time scale.
void InputSystem::BeginFrame() {
  StartFrame();
  DeliverEvents();
  FinishTouches();
  SmoothAxes(Engine::Current().time().unscaledDeltaTime);
}

void InputSystem::StartFrame() {
  // Keeps only the held bit, so kDown and kUp last for a single frame.
  for (auto& flags : keys_) flags &= kHeld;
  for (auto& flags : mouseButtons_) flags &= kHeld;
  std::erase_if(touches_, [](const TouchRecord& t) { return !IsActive(t.touch.phase); });
  for (TouchRecord& record : touches_) {
    record.frameStartPosition = record.touch.position;
    record.touch.phase = TouchPhase::Stationary;
  }
}

// Each channel changes at most once per frame. A second change in the same frame (a key pressed
// and released between two frames) waits for the next frame with everything after it on that
// channel, so the press is seen for one whole frame and the release in the next.
void InputSystem::DeliverEvents() {
  std::vector<InputEvent> incoming;
  // Events held back earlier go in front of the newly polled ones, which keeps each channel in
  // order. The swap also leaves pending_ empty to collect what this frame holds back.
  incoming.swap(pending_);
  for (auto& backend : backends_) backend->Poll(incoming);

  std::vector<std::uint64_t> changed;
  std::vector<std::uint64_t> heldBack;
  for (const InputEvent& event : incoming) {
    const std::uint64_t channel = Channel(event);
    // This comes before the other tests so that even a finger's move waits behind its own
    // held-back press or release.
    if (channel != 0 && Contains(heldBack, channel)) {
      pending_.push_back(event);
    } else if (!IsTransition(event.type)) {
      Apply(event);
    } else if (!Changes(event)) {
      // A repeat of the state the channel is already in (key auto-repeat, a stray release).
    } else if (Contains(changed, channel)) {
      // With down, up, down on one key in a single poll, this frame applies the first down and
      // holds back the other two, the next applies the up, and the third applies the last down.
      pending_.push_back(event);
      heldBack.push_back(channel);
    } else {
      Apply(event);
      changed.push_back(channel);
    }
  }
}

// Compares the event with the state as it is now, after the earlier events of this frame, so it
// must be asked right before Apply. It also keeps key codes and buttons that are out of range away
// from Apply.
bool InputSystem::Changes(const InputEvent& event) const {
  switch (event.type) {
    case Type::KeyDown:
      if (!ValidKey(event.key)) {
        if (!reportedKey_)
          Log::Error("Key code " + std::to_string(static_cast<int>(event.key)) + " is not known; it is ignored");
        reportedKey_ = true;
        return false;
      }
      return !(keyFlags(event.key) & kHeld);
    case Type::KeyUp: return (keyFlags(event.key) & kHeld) != 0;
    case Type::PointerDown: {
      const TouchRecord* record = FindTouch(event.id);
      return !record || !IsActive(record->touch.phase);
    }
    case Type::PointerUp:
    case Type::PointerCancel: {
      const TouchRecord* record = FindTouch(event.id);
      return record && IsActive(record->touch.phase);
    }
    case Type::MouseButtonDown:
      return event.id >= 0 && event.id < kMouseButtonCount &&
             !(mouseButtons_[static_cast<std::size_t>(event.id)] & kHeld);
    case Type::MouseButtonUp:
      return event.id >= 0 && event.id < kMouseButtonCount &&
             (mouseButtons_[static_cast<std::size_t>(event.id)] & kHeld);
    default: return true;
  }
}

// Indexes the flag arrays without a range check, so key and button events must have passed Changes
// first.
void InputSystem::Apply(const InputEvent& event) {
  switch (event.type) {
    case Type::KeyDown: keys_[static_cast<std::size_t>(event.key)] |= kHeld | kDown; break;
    case Type::KeyUp:
      keys_[static_cast<std::size_t>(event.key)] =
          static_cast<std::uint8_t>((keys_[static_cast<std::size_t>(event.key)] & ~kHeld) | kUp);
      break;
    case Type::MouseButtonDown: mouseButtons_[static_cast<std::size_t>(event.id)] |= kHeld | kDown; break;
    case Type::MouseButtonUp:
      mouseButtons_[static_cast<std::size_t>(event.id)] =
          static_cast<std::uint8_t>((mouseButtons_[static_cast<std::size_t>(event.id)] & ~kHeld) | kUp);
      break;
    case Type::MouseMove: mousePosition_ = event.position; break;
    case Type::Stick: ApplyStick(event.position); break;
    case Type::PointerDown: {
      // A finger that ended in an earlier frame was already dropped in StartFrame.
      touches_.push_back({{event.id, event.position, {}, TouchPhase::Began}, event.position});
      break;
    }
    // A move for a finger that is unknown or already finished is ignored.
    case Type::PointerMove:
      if (TouchRecord* record = FindTouch(event.id); record && IsActive(record->touch.phase)) {
        record->touch.position = event.position;
      }
      break;
    case Type::PointerUp:
      if (TouchRecord* record = FindTouch(event.id)) {
        record->touch.position = event.position;
        record->touch.phase = TouchPhase::Ended;
      }
      break;
    case Type::PointerCancel:
      if (TouchRecord* record = FindTouch(event.id)) record->touch.phase = TouchPhase::Canceled;
      break;
  }
}

// A reading with a NaN or infinite axis centres the whole stick, since such a value would
// otherwise spread into the axes. The error is logged once.
void InputSystem::ApplyStick(Vector2 deflection) {
  if (!std::isfinite(deflection.x) || !std::isfinite(deflection.y)) {
    if (!reportedStick_) Log::Error("Gamepad stick reported a value that is not a number; it reads as centred");
    reportedStick_ = true;
    stick_ = {};
    return;
  }
  stick_ = glm::clamp(deflection, Vector2(-1.0f), Vector2(1.0f));
}

InputSystem::TouchRecord* InputSystem::FindTouch(int fingerId) {
  for (TouchRecord& record : touches_) {
    if (record.touch.fingerId == fingerId) return &record;
  }
  return nullptr;
}

// The non-const overload only searches, so casting const away here modifies nothing.
const InputSystem::TouchRecord* InputSystem::FindTouch(int fingerId) const {
  return const_cast<InputSystem*>(this)->FindTouch(fingerId);
}

// Runs after delivery, so several moves in a frame add up to one delta: from (100, 50) to (110,
// 50) gives (10, 0) and Moved. A touch that began or ended this frame keeps that phase even if it
// moved.
void InputSystem::FinishTouches() {
  for (TouchRecord& record : touches_) {
    Touch& touch = record.touch;
    touch.deltaPosition = touch.position - record.frameStartPosition;
    if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != Vector2(0.0f)) touch.phase = TouchPhase::Moved;
  }
}

// Opposite keys held together cancel to 0, which SmoothAxes then treats like released keys.
float InputSystem::KeyboardTarget(const Axis& axis) const {
  const auto anyHeld = [this](const KeyCode(&keys)[2]) {
    return std::any_of(std::begin(keys), std::end(keys), [this](KeyCode k) { return GetKey(k); });
  };
  return (anyHeld(axis.positive) ? 1.0f : 0.0f) - (anyHeld(axis.negative) ? 1.0f : 0.0f);
}

// Values outside the dead zone are not rescaled: with the default 0.19, a reading of 0.18 gives 0
// and 0.19 gives 0.19.
float InputSystem::StickValue(const Axis& axis) const {
  const float value = axis.stickComponent == 0 ? stick_.x : stick_.y;
  return std::fabs(value) < axisSettings_.stickDeadZone ? 0.0f : value;
}

// Only the keys are smoothed. At the default sensitivity of 3 and a frame of 1/60 s the step is
// 0.05, so a held key takes about 20 frames from 0 to 1.
void InputSystem::SmoothAxes(float deltaTime) {
  for (Axis& axis : axes_) {
    const float target = KeyboardTarget(axis);
    if (target == 0.0f) {
      axis.smoothed = MoveTowards(axis.smoothed, 0.0f, axisSettings_.gravity * deltaTime);
      continue;
    }
    // The product is negative only when the axis leans against the key: at 0.8 with target -1 it
    // restarts from 0 and moves toward -1 in this same frame.
    if (axisSettings_.snap && axis.smoothed * target < 0.0f) axis.smoothed = 0.0f;
    axis.smoothed = MoveTowards(axis.smoothed, target, axisSettings_.sensitivity * deltaTime);
  }
}

InputSystem::Axis* InputSystem::FindAxis(const std::string& name) {
  for (Axis& axis : axes_) {
    if (axis.name == name) return &axis;
  }
  // insert reports true only for a name not seen before, which limits the log to once per name.
  if (reportedAxes_.insert(name).second) Log::Error("Input axis \"" + name + "\" is not set up; it reads 0");
  return nullptr;
}

// The stronger source wins instead of the two being added, so the result stays within -1..1: stick
// -0.6 against keys 0.4 gives -0.6. On a tie the keys win.
float InputSystem::GetAxis(const std::string& name) {
  const Axis* axis = FindAxis(name);
  if (!axis) return 0.0f;
  const float stick = StickValue(*axis);
  return std::fabs(stick) > std::fabs(axis->smoothed) ? stick : axis->smoothed;
}

float InputSystem::GetAxisRaw(const std::string& name) {
  const Axis* axis = FindAxis(name);
  if (!axis) return 0.0f;
  const float stick = StickValue(*axis);
  const float keys = KeyboardTarget(*axis);
  return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

bool InputSystem::GetKey(KeyCode key) const { return (keyFlags(key) & kHeld) != 0; }
bool InputSystem::GetKeyDown(KeyCode key) const { return (keyFlags(key) & kDown) != 0; }
bool InputSystem::GetKeyUp(KeyCode key) const { return (keyFlags(key) & kUp) != 0; }

// The index is a place in touches_, not a finger id, and touches that ended this frame still
// count. A bad index returns a default Touch, with finger id -1 and phase Canceled.
Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Error("Touch " + std::to_string(index) + " asked for while " + std::to_string(touchCount()) +
               " fingers are down; it reads as cancelled");
    return {};
  }
  return touches_[static_cast<std::size_t>(index)].touch;
}

bool InputSystem::ValidMouseButton(int button) const {
  if (button >= 0 && button < kMouseButtonCount) return true;
  if (!reportedMouseButton_) {
    Log::Error("Mouse button " + std::to_string(button) + " does not exist; it reads as released");
    reportedMouseButton_ = true;
  }
  return false;
}

bool InputSystem::GetMouseButton(int button) const {
  return ValidMouseButton(button) && (mouseButtons_[static_cast<std::size_t>(button)] & kHeld);
}
bool InputSystem::GetMouseButtonDown(int button) const {
  return ValidMouseButton(button) && (mouseButtons_[static_cast<std::size_t>(button)] & kDown);
}
bool InputSystem::GetMouseButtonUp(int button) const {
  return ValidMouseButton(button) && (mouseButtons_[static_cast<std::size_t>(button)] & kUp);
}

// A finger lifted this frame no longer counts here, although touchCount still includes it.
bool InputSystem::anyPointerDown() const {
  const bool finger =
      std::any_of(touches_.begin(), touches_.end(), [](const TouchRecord& t) { return IsActive(t.touch.phase); });
  const bool button =
      std::any_of(mouseButtons_.begin(), mouseButtons_.end(), [](std::uint8_t f) { return (f & kHeld) != 0; });
  return finger || button;
}

}  // namespace ll
