/*
 * Checks what game code sees of keys when device events and frames do not line up. Scripted events
 * queue up between frames, and the input system hands them out so that a press and its release are
 * not lost inside one frame. The table of scripts records the view of one key through a
 * behaviour's Update, and the single tests then query the static Input calls after a frame. The
 * rest covers unknown codes, several backends and reading without an engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/input/InputTestSupport.h"

namespace ll::test {
namespace {

// What game code sees of one key in Update, frame by frame: D = went down, U = went up,
// H = held, - = nothing.
class KeyWatcher : public Behaviour {
 public:
  KeyCode key = KeyCode::Space;
  std::vector<std::string> seen;
  void Update() override {
    // The letters are added in a fixed order, so a frame with both a press and a hold is always
    // written "DH".
    std::string frame;
    if (Input::GetKeyDown(key)) frame += 'D';
    if (Input::GetKeyUp(key)) frame += 'U';
    if (Input::GetKey(key)) frame += 'H';
    seen.push_back(frame.empty() ? "-" : frame);
  }
};

// One row of the table: events sent before any frame runs, and one expected entry for each frame
// after that.
struct KeyScript {
  const char* name;
  std::function<void(ScriptedInput&)> beforeFirstFrame;
  std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument type and prints the name in failures instead of raw
// bytes.
void PrintTo(const KeyScript& script, std::ostream* out) { *out << script.name; }

class KeyFrameTest : public InputFixture, public ::testing::WithParamInterface<KeyScript> {};

TEST_P(KeyFrameTest, EachChangeIsSeenForExactlyOneFrame) {
  // The watcher has to exist before the first frame, or its list would miss the press.
  auto& watcher = scene->CreateGameObject("watcher").AddComponent<KeyWatcher>();
  GetParam().beforeFirstFrame(input);
  // Update adds one entry per frame, so running as many frames as there are entries lets the lists
  // be compared whole.
  Frames(static_cast<int>(GetParam().expected.size()));
  EXPECT_EQ(watcher.seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyFrameTest,
    ::testing::Values(
        KeyScript{"Held", [](ScriptedInput& in) { in.PressKey(KeyCode::Space); }, {"DH", "H", "H"}},
        KeyScript{"TappedBetweenFrames", [](ScriptedInput& in) { in.TapKey(KeyCode::Space); }, {"DH", "U", "-"}},
        KeyScript{"TappedTwiceBetweenFrames",
                  [](ScriptedInput& in) {
                    // Four events arrive at once but each needs a frame of its own. The second
                    // press waits until the first release has been shown, so the tap pair spreads
                    // over four frames.
                    in.TapKey(KeyCode::Space);
                    in.TapKey(KeyCode::Space);
                  },
                  {"DH", "U", "DH", "U", "-"}},
        KeyScript{"AutoRepeatIsNotANewPress",
                  [](ScriptedInput& in) {
                    // Repeated presses of a held key are dropped rather than queued; otherwise a
                    // later frame would show another 'D'.
                    in.PressKey(KeyCode::Space);
                    in.PressKey(KeyCode::Space);
                    in.PressKey(KeyCode::Space);
                  },
                  {"DH", "H", "H"}},
        KeyScript{"StrayReleaseIsIgnored", [](ScriptedInput& in) { in.ReleaseKey(KeyCode::Space); }, {"-", "-"}},
        KeyScript{"OtherKeysDoNotWaitForIt",
                  [](ScriptedInput& in) {
                    // Both taps fit the same two frames, because waiting is counted per key.
                    // Return must not push Space's release back.
                    in.TapKey(KeyCode::Space);
                    in.TapKey(KeyCode::Return);
                  },
                  {"DH", "U", "-"}}),
    [](const ::testing::TestParamInfo<KeyScript>& param) { return std::string(param.param.name); });

using KeyboardTest = InputFixture;

TEST_F(KeyboardTest, ReleaseIsSeenInTheFrameAfterIt) {
  input.PressKey(KeyCode::A);
  Frames(3);
  input.ReleaseKey(KeyCode::A);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(KeyboardTest, BackKeyIsEscapeWithCode27) {
  static_assert(static_cast<int>(KeyCode::Escape) == 27);
  input.TapKey(static_cast<KeyCode>(27));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(KeyboardTest, DelayedKeyOfAnotherChannelIsNotHeldBack) {
  // Return's second press waits a frame; Space pressed after it in the same batch must not.
  input.TapKey(KeyCode::Return);
  input.PressKey(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(KeyboardTest, UnknownKeyCodeIsIgnoredWithOneError) {
  input.PressKey(static_cast<KeyCode>(kKeyCodeLimit + 5));
  input.PressKey(static_cast<KeyCode>(-3));
  Frame();
  // The limit is 512, so the first bad code is 517. The second bad code, -3, adds no line of its
  // own.
  EXPECT_EQ(log.Count("Key code 517 is not known; it is ignored"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-3)));
}

TEST_F(KeyboardTest, SeveralBackendsFeedTheSameFrameAndARemovedOneFallsSilent) {
  // This returns the system that the fixture already filled, so the new backend joins the existing
  // one.
  InputSystem& system = engine->GetOrAddSystem<InputSystem>();
  auto& autopilot = system.AddBackend<ScriptedInput>();
  input.PressKey(KeyCode::LeftArrow);
  autopilot.PressKey(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // Removing a backend does not release its keys: the held state lives in the system, not in the
  // device that reported it. The test sends nothing through input after this.
  system.RemoveBackend(input);
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));  // still held: no release came
  autopilot.ReleaseKey(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(KeyboardTest, WithoutAnEngineEverythingReadsReleased) {
  // The scripted backend was handed out by this engine's input system, so input must not be used
  // from here on.
  engine.reset();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace ll::test
