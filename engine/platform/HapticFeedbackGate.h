#pragma once
#include <memory>

#include "engine/platform/AndroidBridgeBackend.h"

namespace ll {

// The bridge as the game reaches it: the installed backend, except that Android's haptic
// feedback obeys the player's switch for pulses (`Haptics::enabled`). While pulses are switched
// off, a "performHapticFeedback" call answers false without reaching the device; everything else
// passes through as it is.
class HapticFeedbackGate final : public AndroidBridgeBackend {
 public:
  static constexpr const char* kHapticFeedbackMethod = "performHapticFeedback";  // android.view.View's

  explicit HapticFeedbackGate(std::shared_ptr<AndroidBridgeBackend> device);

  bool isAvailable() const override { return device_->isAvailable(); }
  AndroidHandle FindClass(const std::string& className) override { return device_->FindClass(className); }
  AndroidValue GetStaticField(const AndroidHandle& javaClass, const std::string& field, AndroidType type) override {
    return device_->GetStaticField(javaClass, field, type);
  }
  AndroidValue CallMethod(const AndroidHandle& object, const std::string& method, AndroidType returnType,
                          const std::vector<AndroidValue>& arguments) override;
  AndroidValue CallStaticMethod(const AndroidHandle& javaClass, const std::string& method, AndroidType returnType,
                                const std::vector<AndroidValue>& arguments) override {
    return device_->CallStaticMethod(javaClass, method, returnType, arguments);
  }

 private:
  std::shared_ptr<AndroidBridgeBackend> device_;
};

}  // namespace ll
