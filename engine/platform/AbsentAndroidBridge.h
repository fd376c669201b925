#pragma once
#include "engine/platform/AndroidBridgeBackend.h"

namespace ll {

// The bridge where there is no Android: every class and object is empty and every call answers
// nothing, so callers fall back to their defaults (a haptic pulse answers false). The first use
// says so in the log once; repeating it every frame would drown the log.
class AbsentAndroidBridge final : public AndroidBridgeBackend {
 public:
  static constexpr const char* kNotAvailableMessage = "Android bridge is not available on this platform";

  bool isAvailable() const override { return false; }
  AndroidHandle FindClass(const std::string& className) override;
  AndroidValue GetStaticField(const AndroidHandle& javaClass, const std::string& field, AndroidType type) override;
  AndroidValue CallMethod(const AndroidHandle& object, const std::string& method, AndroidType returnType,
                          const std::vector<AndroidValue>& arguments) override;
  AndroidValue CallStaticMethod(const AndroidHandle& javaClass, const std::string& method, AndroidType returnType,
                                const std::vector<AndroidValue>& arguments) override;

 private:
  void NoteUse();
  bool told_ = false;
};

}  // namespace ll
