#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ll {

// A Java class or object held by a bridge backend (a JNI backend keeps a global reference in
// its subclass and releases it in the destructor). Shared, so copies of a handle stay cheap.
class AndroidObjectHandle {
 public:
  virtual ~AndroidObjectHandle() = default;
};
using AndroidHandle = std::shared_ptr<AndroidObjectHandle>;

// The Java types the bridge passes across: what a field or method returns.
enum class AndroidType { Void, Bool, Int, Long, Float, Double, String, Object };

// One value crossing the bridge; monostate is "nothing" (void, or no answer at all).
using AndroidValue = std::variant<std::monostate, bool, int, long long, float, double, std::string, AndroidHandle>;

// The platform side of the Android bridge. Desktop builds use `AbsentAndroidBridge`; an
// Android build installs a JNI backend through `AndroidBridge::SetBackend`. Main thread only.
class AndroidBridgeBackend {
 public:
  virtual ~AndroidBridgeBackend() = default;
  virtual bool isAvailable() const = 0;
  // The class named in Java's dotted form ("android.view.HapticFeedbackConstants"); null if absent.
  virtual AndroidHandle FindClass(const std::string& className) = 0;
  virtual AndroidValue GetStaticField(const AndroidHandle& javaClass, const std::string& field, AndroidType type) = 0;
  virtual AndroidValue CallMethod(const AndroidHandle& object, const std::string& method, AndroidType returnType,
                                  const std::vector<AndroidValue>& arguments) = 0;
  virtual AndroidValue CallStaticMethod(const AndroidHandle& javaClass, const std::string& method,
                                        AndroidType returnType, const std::vector<AndroidValue>& arguments) = 0;
};

}  // namespace ll
