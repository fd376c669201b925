/*
 * Stands in for the Android runtime behind the bridge, so a test can follow a haptic request
 * without a device. Objects are handles that carry just a name, and each call picks its answer by
 * comparing that name with the member asked for. One answer is the handle for the next call, so
 * control walks from the player class to the decor view. A step that matches no branch yields a
 * default-constructed value.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidBridgeBackend.h"

namespace ll::test {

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
  // Counts each FindClass call, repeats of one name included, so a test can tell a cached class
  // from one looked up again.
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
      // Recorded before the answer is given, so a request refused through `performs` is still
      // listed.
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
    // Static, because the returned reference must outlive the call. A null or foreign handle gets
    // this empty name, which matches no branch.
    static const std::string none;
    auto* named = dynamic_cast<const Named*>(handle.get());
    return named ? named->name : none;
  }
  static AndroidHandle Make(const char* name) { return std::make_shared<Named>(name); }
};

}  // namespace ll::test
