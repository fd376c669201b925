#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/AbsentAndroidBridge.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Haptics.h"
#include "game/course/AndroidManager.h"
#include "game/settings/GameSettings.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

// A phone as the bridge sees it: the feedback constant, activity → window → decor view, and a
// decor view that answers `performs` and remembers what it was asked.
class FakePhone final : public AndroidBridgeBackend {
 public:
  struct Named final : AndroidObjectHandle {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
  };
  bool performs = true;
  std::vector<int> feedbackConstants;
  int lookUps = 0;

  bool isAvailable() const override { return true; }
  AndroidHandle FindClass(const std::string& className) override {
    ++lookUps;
    return std::make_shared<Named>(className);
  }
  AndroidValue GetStaticField(const AndroidHandle& javaClass, const std::string& field, AndroidType) override {
    const std::string& owner = NameOf(javaClass);
    if (owner == "android.view.HapticFeedbackConstants" && field == "VIRTUAL_KEY") return 1;
    if (owner == AndroidBridge::kPlayerClassName && field == "currentActivity") return Make("activity");
    return {};
  }
  AndroidValue CallMethod(const AndroidHandle& object, const std::string& method, AndroidType,
                          const std::vector<AndroidValue>& arguments) override {
    const std::string& self = NameOf(object);
    if (self == "activity" && method == "getWindow" && arguments.empty()) return Make("window");
    if (self == "window" && method == "getDecorView" && arguments.empty()) return Make("decorView");
    if (self == "decorView" && method == "performHapticFeedback" && arguments.size() == 1) {
      feedbackConstants.push_back(std::get<int>(arguments[0]));
      return performs;
    }
    return {};
  }
  AndroidValue CallStaticMethod(const AndroidHandle&, const std::string&, AndroidType,
                                const std::vector<AndroidValue>&) override {
    return {};
  }

 private:
  static const std::string& NameOf(const AndroidHandle& handle) {
    static const std::string none;
    auto* named = dynamic_cast<const Named*>(handle.get());
    return named ? named->name : none;
  }
  static AndroidHandle Make(const char* name) { return std::make_shared<Named>(name); }
};

class AndroidManagerTest : public ::testing::Test {
 protected:
  AndroidManagerTest() {
    Log::SetConsoleEnabled(false);
    Haptics::SetBackend(gamepad);
  }
  ~AndroidManagerTest() override { Log::SetConsoleEnabled(true); }
  Engine engine;  // keeps the manager, the bridge and the haptics backend of one test
  LogCapture log;
  std::shared_ptr<RecordingHaptics> gamepad = std::make_shared<RecordingHaptics>();
};

// No Android on desktop: false every time, the bridge says so once, and the gamepad rumbles.
TEST_F(AndroidManagerTest, DesktopAnswersFalseAndRumblesTheGamepad) {
  AndroidBridge::SetBackend(std::make_shared<AbsentAndroidBridge>());
  EXPECT_FALSE(game::AndroidManager::HapticFeedback());
  EXPECT_FALSE(game::AndroidManager::HapticFeedback());
  EXPECT_EQ(log.Count(AbsentAndroidBridge::kNotAvailableMessage), 1);
  EXPECT_EQ(gamepad->pulses, (std::vector<float>{0.05f, 0.05f}));
  ASSERT_TRUE(game::AndroidManager::mHapticFeedbackManager);
  EXPECT_TRUE(game::AndroidManager::mHapticFeedbackManager->decorView.isNull());
}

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
    game::AndroidManager::ReleaseHapticFeedbackManager();
    gamepad->pulses.clear();
    EXPECT_EQ(game::AndroidManager::HapticFeedback(), c.performs);
    EXPECT_EQ(game::AndroidManager::mHapticFeedbackManager->HapticFeedbackConstantsKey, 1);
    EXPECT_EQ(phone->feedbackConstants, std::vector<int>{1});
    EXPECT_EQ(gamepad->pulses.empty(), !c.rumbles);
  }
}

// Made once: later pulses reuse the decor view found by the first.
TEST_F(AndroidManagerTest, ManagerIsMadeOnceAndKept) {
  auto phone = std::make_shared<FakePhone>();
  AndroidBridge::SetBackend(phone);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(game::AndroidManager::HapticFeedback());
  EXPECT_EQ(phone->lookUps, 2);  // the constants class and the player class, once each
  EXPECT_EQ(phone->feedbackConstants.size(), 3u);
}

TEST_F(AndroidManagerTest, WithVibrationSwitchedOffThePhoneIsNotAskedAndNothingRumbles) {
  auto phone = std::make_shared<FakePhone>();
  AndroidBridge::SetBackend(phone);
  game::GameSettings::Set(game::Setting::Vibration, false);
  EXPECT_FALSE(game::AndroidManager::HapticFeedback());
  EXPECT_TRUE(phone->feedbackConstants.empty());
  EXPECT_TRUE(gamepad->pulses.empty());
  game::GameSettings::Set(game::Setting::Vibration, true);
  EXPECT_TRUE(game::AndroidManager::HapticFeedback());
  EXPECT_EQ(phone->feedbackConstants.size(), 1u);
}

TEST_F(AndroidManagerTest, HapticsRefusesLengthsThatAreNotPositive) {
  struct Case {
    float asked;
    bool reachesBackend;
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
      std::ostringstream line;
      line << "Haptic pulse of " << c.asked << " s refused: the length must be a positive number";
      EXPECT_TRUE(log.Contains(line.str(), LogLevel::Error)) << line.str();
      EXPECT_EQ(log.lines().size(), 1u);
    }
  }
}

TEST_F(AndroidManagerTest, WithoutABackendPulsesAnswerFalse) {
  Haptics::SetBackend(nullptr);
  EXPECT_FALSE(Haptics::Pulse(0.05f));
}

}  // namespace
}  // namespace ll::test
