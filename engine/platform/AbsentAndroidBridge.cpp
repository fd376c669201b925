/*
 * Answers every lookup and call with an empty value, whatever the arguments, after passing through
 * NoteUse. Asking isAvailable does not count as a use, so it logs nothing.
 */
#include "engine/platform/AbsentAndroidBridge.h"

#include "engine/core/Log.h"

namespace ll {

void AbsentAndroidBridge::NoteUse() {
  // The flag belongs to the instance, so a second bridge would log once more.
  if (told_) return;
  told_ = true;
  Log::Info(kNotAvailableMessage);
}

AndroidHandle AbsentAndroidBridge::FindClass(const std::string&) {
  NoteUse();
  return nullptr;
}

AndroidValue AbsentAndroidBridge::GetStaticField(const AndroidHandle&, const std::string&, AndroidType) {
  NoteUse();
  return {};
}

AndroidValue AbsentAndroidBridge::CallMethod(const AndroidHandle&, const std::string&, AndroidType,
                                             const std::vector<AndroidValue>&) {
  NoteUse();
  return {};
}

AndroidValue AbsentAndroidBridge::CallStaticMethod(const AndroidHandle&, const std::string&, AndroidType,
                                                   const std::vector<AndroidValue>&) {
  NoteUse();
  return {};
}

}  // namespace ll
