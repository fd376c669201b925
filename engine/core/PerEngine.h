#pragma once
#include <memory>

#include "engine/core/Engine.h"

namespace ll {

// One T for each engine, made when the game asks for it and destroyed with its engine: for a
// component's static that keeps what it found through the engine's services (an object of the
// Android bridge, say), which must not outlive that engine or be shared with another. Reads as
// the current engine's; holds nothing itself.
template <class T>
class PerEngine {
 public:
  explicit operator bool() const { return holder().value != nullptr; }
  T* get() const { return holder().value.get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  PerEngine& operator=(std::unique_ptr<T> value) {
    holder().value = std::move(value);
    return *this;
  }
  void reset() { holder().value.reset(); }

 private:
  struct Holder final : EngineSystem {
    std::unique_ptr<T> value;
  };
  static Holder& holder() { return Engine::CurrentSystem<Holder>("A value kept per engine"); }
};

}  // namespace ll
