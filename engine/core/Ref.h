#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace ll {

// A checked handle to an engine object: it reads as null once the object has been destroyed,
// never as a dangling pointer. Keep these instead of raw pointers across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  Ref(T& object) : id_(static_cast<const Object&>(object).id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.id()) {}

  T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  template <class U>
  friend bool operator==(const Ref<T>& a, const Ref<U>& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const Ref<T>& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  ObjectId id_;
};

}  // namespace ll
