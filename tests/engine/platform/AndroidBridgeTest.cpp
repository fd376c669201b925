/*
 * Checks the bridge through which game code reaches Android's Java classes, with no device
 * present. The same haptic pulse is sent through an absent backend, which answers with defaults,
 * and through a pretend one that names its objects and records the calls made on them. The
 * fixture's engine gives each test its own bridge, and captured log lines show what was reported
 * along the way.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AbsentAndroidBridge.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/Haptics.h"

namespace ll::test {
namespace {

// The haptic pulse as a game reaches it: a constant, then activity → window → decor view.
bool PerformHapticPulse() {
  // Each step works on the object the step before returned. Nothing is checked for null on the
  // way: on an absent bridge the lookups give null objects, calls on those give defaults, and the
  // pulse ends as false.
  AndroidJavaClass constants("android.view.HapticFeedbackConstants");
  const int virtualKey = constants.GetStatic<int>("VIRTUAL_KEY");
  AndroidJavaClass player(AndroidBridge::kPlayerClassName);
  AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
  AndroidJavaObject window = activity.Call<AndroidJavaObject>("getWindow");
  AndroidJavaObject decorView = window.Call<AndroidJavaObject>("getDecorView");
  return decorView.Call<bool>("performHapticFeedback", virtualKey);
}

class AndroidBridgeTest : public ::testing::Test {
 protected:
  AndroidBridgeTest() { Log::SetConsoleEnabled(false); }
  // The console switch is shared by the whole process, so it is turned back on for the tests that
  // follow.
  ~AndroidBridgeTest() override { Log::SetConsoleEnabled(true); }
  Engine engine;  // its bridge: a fresh absent one
  LogCapture log;
};

TEST_F(AndroidBridgeTest, AbsentBridgeAnswersEmptyAndSaysSoOnce) {
  AndroidBridge::SetBackend(std::make_shared<AbsentAndroidBridge>());
  EXPECT_FALSE(AndroidBridge::isAvailable());

  AndroidJavaClass constants("android.view.HapticFeedbackConstants");
  EXPECT_TRUE(constants.isNull());
  EXPECT_EQ(constants.GetStatic<int>("VIRTUAL_KEY"), 0);
  EXPECT_EQ(constants.GetStatic<std::string>("NAME"), "");
  EXPECT_TRUE(constants.GetStatic<AndroidJavaObject>("currentActivity").isNull());
  EXPECT_FALSE(constants.CallStatic<bool>("isEnabled"));
  // A default-made object is null, and calls on it take the same path to a default answer as calls
  // on a missing class.
  EXPECT_EQ(AndroidJavaObject().Call<int>("getFlags", 3), 0);
  EXPECT_EQ(AndroidJavaObject().Call<std::string>("toString"), "");
  EXPECT_FALSE(PerformHapticPulse());
  EXPECT_FALSE(PerformHapticPulse());
  AndroidJavaObject().Call("vibrate", 20, std::string("pattern"), 1.5);

  // Many calls went unanswered above, in two full pulses among others, but the message is logged
  // once, at Info level, and nothing else is logged with it.
  EXPECT_EQ(log.Count(AbsentAndroidBridge::kNotAvailableMessage), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
}

TEST_F(AndroidBridgeTest, DesktopDefaultIsAbsent) {
  // No backend is installed here, unlike in the test above, so this sees what the engine sets up
  // by itself.
  EXPECT_FALSE(AndroidBridge::isAvailable());
  EXPECT_FALSE(PerformHapticPulse());
}

// A pretend Android: a few classes and objects with fields and methods, and a record of calls.
class FakeAndroid final : public AndroidBridgeBackend {
 public:
  // An object is nothing more than its name. Two nodes with the same name behave alike, so a
  // lookup can make a new one each time.
  struct Node final : AndroidObjectHandle {
    explicit Node(std::string n) : name(std::move(n)) {}
    std::string name;
  };
  static std::string NameOf(const AndroidHandle& handle) {
    // The cast of a null handle gives null too, so a call on a null object would be recorded under
    // "null" rather than crash.
    auto* node = dynamic_cast<Node*>(handle.get());
    return node ? node->name : "null";
  }

  bool isAvailable() const override { return true; }
  AndroidHandle FindClass(const std::string& className) override {
    if (className != "android.view.HapticFeedbackConstants" && className != AndroidBridge::kPlayerClassName) {
      // Null stands for a class that does not exist, and the class object built from it then reads
      // as null.
      return nullptr;
    }
    return std::make_shared<Node>(className);
  }
  // Answers VIRTUAL_KEY as an int whatever was asked, as a confused backend might.
  AndroidValue GetStaticField(const AndroidHandle& javaClass, const std::string& field, AndroidType type) override {
    const std::string owner = NameOf(javaClass);
    if (owner == "android.view.HapticFeedbackConstants" && field == "VIRTUAL_KEY") {
      return 1;
    }
    if (owner == AndroidBridge::kPlayerClassName && field == "currentActivity" && type == AndroidType::Object) {
      // Turned into the general handle type first, so that the value holds a handle and not a
      // pointer to this test's own node type.
      return AndroidHandle(std::make_shared<Node>("activity"));
    }
    return {};
  }
  AndroidValue CallMethod(const AndroidHandle& object, const std::string& method, AndroidType returnType,
                          const std::vector<AndroidValue>& arguments) override {
    // Recorded before the answer is chosen, so calls this backend does not know show up as well.
    calls.push_back(NameOf(object) + "." + method);
    const std::map<std::string, std::string> children{{"activity.getWindow", "window"},
                                                      {"window.getDecorView", "decorView"}};
    // The record just made doubles as the key: "activity.getWindow" leads to a node named
    // "window", whose own call is then recorded as "window.getDecorView". A child is given only
    // when an object was asked for.
    if (auto it = children.find(calls.back()); it != children.end() && returnType == AndroidType::Object) {
      return AndroidHandle(std::make_shared<Node>(it->second));
    }
    if (calls.back() == "decorView.performHapticFeedback" && returnType == AndroidType::Bool) {
      lastArguments = arguments;
      return hapticsEnabled;
    }
    return {};
  }
  AndroidValue CallStaticMethod(const AndroidHandle&, const std::string&, AndroidType,
                                const std::vector<AndroidValue>&) override {
    return {};
  }

  // What the device answers to a pulse. It is separate from the player's switch in Haptics, which
  // stops the call before it gets here.
  bool hapticsEnabled = true;
  std::vector<std::string> calls;
  std::vector<AndroidValue> lastArguments;
};

TEST_F(AndroidBridgeTest, CallsReachAnInstalledBackendWithTheirNamesAndArguments) {
  // The test keeps its own pointer to the backend, to read the record and change the answer after
  // handing it over.
  auto android = std::make_shared<FakeAndroid>();
  AndroidBridge::SetBackend(android);
  ASSERT_TRUE(AndroidBridge::isAvailable());

  EXPECT_TRUE(PerformHapticPulse());
  EXPECT_EQ(android->calls,
            (std::vector<std::string>{"activity.getWindow", "window.getDecorView", "decorView.performHapticFeedback"}));
  ASSERT_EQ(android->lastArguments.size(), 1u);
  // The 1 is the backend's VIRTUAL_KEY, so the constant was read through the bridge and came back
  // as an int argument.
  EXPECT_EQ(std::get<int>(android->lastArguments[0]), 1);

  android->hapticsEnabled = false;
  EXPECT_FALSE(PerformHapticPulse());
  // A device that answers false is an ordinary result and logs nothing.
  EXPECT_TRUE(log.lines().empty());
}

// With the player's pulses switched off the device never hears of the haptic feedback; the
// lookups on the way there still reach it, so the pulse after switching on needs nothing new.
TEST_F(AndroidBridgeTest, HapticFeedbackIsDroppedBeforeTheDeviceWhilePulsesAreSwitchedOff) {
  auto android = std::make_shared<FakeAndroid>();
  AndroidBridge::SetBackend(android);
  Haptics::SetEnabled(false);
  EXPECT_FALSE(PerformHapticPulse());
  EXPECT_EQ(android->calls, (std::vector<std::string>{"activity.getWindow", "window.getDecorView"}));
  EXPECT_TRUE(AndroidBridge::isAvailable());

  Haptics::SetEnabled(true);
  // With the record emptied, the last call seen below can only come from the second pulse.
  android->calls.clear();
  EXPECT_TRUE(PerformHapticPulse());
  EXPECT_EQ(android->calls.back(), "decorView.performHapticFeedback");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AndroidBridgeTest, AnswersOfAnotherTypeThanAskedReadAsDefaults) {
  AndroidBridge::SetBackend(std::make_shared<FakeAndroid>());
  AndroidJavaClass constants("android.view.HapticFeedbackConstants");
  // Once the class is known to be there, the empty string below can only come from the answer's
  // type: an int arrives where a string was asked for.
  ASSERT_FALSE(constants.isNull());
  EXPECT_EQ(constants.GetStatic<std::string>("VIRTUAL_KEY"), "");
  EXPECT_TRUE(AndroidJavaClass("android.os.NoSuchThing").isNull());
}

}  // namespace
}  // namespace ll::test
