/*
 * Looks the class up once, at construction, through whichever backend is installed then.
 */
#include "engine/platform/AndroidJavaClass.h"

namespace ll {

AndroidJavaClass::AndroidJavaClass(const std::string& className)
    : AndroidJavaObject(AndroidBridge::backend().FindClass(className)), className_(className) {}

}  // namespace ll
