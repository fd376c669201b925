/*
 * Sends the game's haptic pulse to fake back ends, a phone behind the Android bridge and a
 * recording gamepad behind Haptics, and checks who receives it. The phone is asked first and the
 * gamepad rumbles when the phone does not perform the feedback, while the answer speaks for the
 * phone alone. Back ends are set through static calls, and the manager made by the first pulse is
 * kept, so a phone has to be in place before that pulse. The last tests call Haptics directly.
 */
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/AbsentAndroidBridge.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Haptics.h"
#include "game/course/AndroidManager.h"
#include "tests/game/course/CourseTestSupport.h"
#include "tests/game/course/FakePhone.h"

namespace ll::test {
namespace {

class AndroidManagerTest : public ::testing::Test {
 protected:
  // Console output is switched off for the whole process, which is why the destructor turns it
  // back on; the checks read the captured log instead.
  AndroidManagerTest() {
    Log::SetConsoleEnabled(false);
    Haptics::SetBackend(gamepad);
  }
  ~AndroidManagerTest() override { Log::SetConsoleEnabled(true); }
  Engine engine;  // keeps the manager, the bridge and the haptics backend of one test
  LogCapture log;
  // Shared with Haptics, so a test can change the answer and read the pulses after handing it
  // over.
  std::shared_ptr<RecordingHaptics> gamepad = std::make_shared<RecordingHaptics>();
};

// No Android on desktop: false every time, the bridge says so once, and the gamepad rumbles.
TEST_F(AndroidManagerTest, DesktopAnswersFalseAndRumblesTheGamepad) {
  AndroidBridge::SetBackend(std::make_shared<AbsentAndroidBridge>());
  EXPECT_FALSE(game::AndroidManager::HapticFeedback());
  EXPECT_FALSE(game::AndroidManager::HapticFeedback());
  EXPECT_EQ(log.Count(AbsentAndroidBridge::kNotAvailableMessage), 1);
  EXPECT_EQ(gamepad->pulses, (std::vector<float>{0.05f, 0.05f}));
  // The manager is made even without Android, but its decor view is null.
  ASSERT_TRUE(game::AndroidManager::mHapticFeedbackManager);
  EXPECT_TRUE(game::AndroidManager::mHapticFeedbackManager->decorView.isNull());
}

// The gamepad accepts the pulse, yet the result stays false because no phone performed it.
TEST_F(AndroidManagerTest, GamepadAnswerDoesNotChangeTheResult) {
  gamepad->answer = true;
  EXPECT_FALSE(game::AndroidManager::HapticFeedback());
  EXPECT_EQ(gamepad->pulses.size(), 1u);
}

TEST_F(AndroidManagerTest, PhonePerformsTheFeedbackOnTheDecorView) {
  struct Case {
    bool performs;
    bool rumbles;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.performs);
    auto phone = std::make_shared<FakePhone>();
    phone->performs = c.performs;
    AndroidBridge::SetBackend(phone);
    // The manager kept from the first case belongs to the first phone. Letting it go makes the
    // next pulse look everything up on the new one.
    game::AndroidManager::ReleaseHapticFeedbackManager();
    gamepad->pulses.clear();
    EXPECT_EQ(game::AndroidManager::HapticFeedback(), c.performs);
    EXPECT_EQ(game::AndroidManager::mHapticFeedbackManager->HapticFeedbackConstantsKey, 1);
    // The phone is asked exactly once in both cases, also when it declines and the gamepad takes
    // over.
    EXPECT_EQ(phone->feedbackConstants, std::vector<int>{1});
    EXPECT_EQ(gamepad->pulses.empty(), !c.rumbles);
  }
}

// Made once: later pulses reuse the decor view found by the first.
TEST_F(AndroidManagerTest, ManagerIsMadeOnceAndKept) {
  auto phone = std::make_shared<FakePhone>();
  AndroidBridge::SetBackend(phone);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(game::AndroidManager::HapticFeedback());
  // Looking both classes up again for each of the three pulses would give 6.
  EXPECT_EQ(phone->lookUps, 2);  // the constants class and the player class, once each
  EXPECT_EQ(phone->feedbackConstants.size(), 3u);
}

// The haptics back end drops the pulse while pulses are switched off: the phone never hears of
// it, the answer is false and the gamepad stays still too.
TEST_F(AndroidManagerTest, WithPulsesSwitchedOffThePhoneIsNotAskedAndNothingRumbles) {
  auto phone = std::make_shared<FakePhone>();
  AndroidBridge::SetBackend(phone);
  Haptics::SetEnabled(false);
  EXPECT_FALSE(game::AndroidManager::HapticFeedback());
  EXPECT_TRUE(phone->feedbackConstants.empty());
  EXPECT_TRUE(gamepad->pulses.empty());
  // Switching back on shows that the switch alone kept the phone silent. The single constant
  // recorded also shows that the dropped pulse was not saved up for later.
  Haptics::SetEnabled(true);
  EXPECT_TRUE(game::AndroidManager::HapticFeedback());
  EXPECT_EQ(phone->feedbackConstants, std::vector<int>{1});
}

// Positive finite lengths reach the gamepad, cut down to the longest pulse if need be: 0.8 passes
// unchanged and 5 is shortened. Zero, negative, NaN and infinite lengths are refused with one
// error, so infinity is not treated as a very long pulse.
TEST_F(AndroidManagerTest, HapticsRefusesLengthsThatAreNotPositive) {
  struct Case {
    float asked;
    bool reachesBackend;
    // What the gamepad receives; not looked at for a refused length.
    float given;
  };
  const Case cases[] = {
      {0.05f, true, 0.05f},
      {0.8f, true, 0.8f},
      {5.0f, true, Haptics::kLongestPulse},
      {0.0f, false, 0.0f},
      {-0.1f, false, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
      {std::numeric_limits<float>::infinity(), false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    gamepad->pulses.clear();
    log.Clear();
    EXPECT_EQ(Haptics::Pulse(c.asked), c.reachesBackend);
    if (c.reachesBackend) {
      EXPECT_EQ(gamepad->pulses, std::vector<float>{c.given});
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_TRUE(gamepad->pulses.empty());
      // Built with a stream so that NaN and infinity are spelled as the standard library at hand
      // prints them.
      std::ostringstream line;
      line << "Haptic pulse of " << c.asked << " s refused: the length must be a positive number";
      EXPECT_TRUE(log.Contains(line.str(), LogLevel::Error)) << line.str();
      EXPECT_EQ(log.lines().size(), 1u);
    }
  }
}

TEST_F(AndroidManagerTest, WithoutABackendPulsesAnswerFalse) {
  // Having no back end is a valid setting: the pulse is answered with false.
  Haptics::SetBackend(nullptr);
  EXPECT_FALSE(Haptics::Pulse(0.05f));
}

}  // namespace
}  // namespace ll::test
