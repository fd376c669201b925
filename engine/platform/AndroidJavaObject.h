#pragma once
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace ll {

class AndroidJavaObject;

namespace android_detail {

template <class T>
struct TypeOf;
template <>
struct TypeOf<bool> {
  static constexpr AndroidType value = AndroidType::Bool;
};
template <>
struct TypeOf<int> {
  static constexpr AndroidType value = AndroidType::Int;
};
template <>
struct TypeOf<long long> {
  static constexpr AndroidType value = AndroidType::Long;
};
template <>
struct TypeOf<float> {
  static constexpr AndroidType value = AndroidType::Float;
};
template <>
struct TypeOf<double> {
  static constexpr AndroidType value = AndroidType::Double;
};
template <>
struct TypeOf<std::string> {
  static constexpr AndroidType value = AndroidType::String;
};
template <>
struct TypeOf<AndroidJavaObject> {
  static constexpr AndroidType value = AndroidType::Object;
};

}  // namespace android_detail

// A Java object seen through the bridge. An empty object (no bridge, a null reference, a failed
// call) answers every call with the return type's default: 0, false, "" or another empty object.
class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  // For backends: wraps what the platform handed back.
  explicit AndroidJavaObject(AndroidHandle handle) : handle_(std::move(handle)) {}

  bool isNull() const { return handle_ == nullptr; }
  const AndroidHandle& handle() const { return handle_; }

  // A static field of this object's class (or of this class, for an `AndroidJavaClass`).
  template <class T>
  T GetStatic(const std::string& field) const {
    return FromValue<T>(AndroidBridge::backend().GetStaticField(handle_, field, android_detail::TypeOf<T>::value));
  }

  template <class T, class... Args>
  T Call(const std::string& method, Args&&... arguments) const {
    return FromValue<T>(AndroidBridge::backend().CallMethod(handle_, method, android_detail::TypeOf<T>::value,
                                                            Pack(std::forward<Args>(arguments)...)));
  }
  // The leading value parameter keeps `Call<int>(…)` from also matching this void form.
  template <int = 0, class... Args>
  void Call(const std::string& method, Args&&... arguments) const {
    AndroidBridge::backend().CallMethod(handle_, method, AndroidType::Void, Pack(std::forward<Args>(arguments)...));
  }

  template <class T, class... Args>
  T CallStatic(const std::string& method, Args&&... arguments) const {
    return FromValue<T>(AndroidBridge::backend().CallStaticMethod(handle_, method, android_detail::TypeOf<T>::value,
                                                                  Pack(std::forward<Args>(arguments)...)));
  }

 protected:
  AndroidHandle handle_;

 private:
  static AndroidValue ToValue(bool value) { return value; }
  static AndroidValue ToValue(int value) { return value; }
  static AndroidValue ToValue(long long value) { return value; }
  static AndroidValue ToValue(float value) { return value; }
  static AndroidValue ToValue(double value) { return value; }
  static AndroidValue ToValue(const char* value) { return std::string(value); }
  static AndroidValue ToValue(std::string value) { return value; }
  static AndroidValue ToValue(const AndroidJavaObject& value) { return value.handle_; }

  template <class... Args>
  static std::vector<AndroidValue> Pack(Args&&... arguments) {
    return std::vector<AndroidValue>{ToValue(std::forward<Args>(arguments))...};
  }

  // A value of another type than asked for (a backend mismatch) reads as the default too.
  template <class T>
  static T FromValue(AndroidValue value) {
    if constexpr (std::is_same_v<T, AndroidJavaObject>) {
      auto* handle = std::get_if<AndroidHandle>(&value);
      return handle ? AndroidJavaObject(std::move(*handle)) : AndroidJavaObject();
    } else {
      auto* typed = std::get_if<T>(&value);
      return typed ? std::move(*typed) : T{};
    }
  }
};

}  // namespace ll
