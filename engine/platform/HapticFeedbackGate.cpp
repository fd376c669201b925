/*
 * Forwards method calls to the wrapped device, but answers the haptic feedback method itself while
 * haptics are switched off.
 */
#include "engine/platform/HapticFeedbackGate.h"

#include "engine/platform/Haptics.h"

namespace ll {

HapticFeedbackGate::HapticFeedbackGate(std::shared_ptr<AndroidBridgeBackend> device) : device_(std::move(device)) {}

AndroidValue HapticFeedbackGate::CallMethod(const AndroidHandle& object, const std::string& method,
                                            AndroidType returnType, const std::vector<AndroidValue>& arguments) {
  // Matched by method name alone, whatever the object; the switch is read anew at each such call.
  if (method == kHapticFeedbackMethod && !Haptics::enabled()) return false;
  return device_->CallMethod(object, method, returnType, arguments);
}

}  // namespace ll
