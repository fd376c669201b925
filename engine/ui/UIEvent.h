#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace ll {

// A list of listeners that an interface element calls (a click, a new slider value). The scene
// wires listeners when it is built; game code may add more at run time.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  // Binds a component's method, the way a scene wires a button to `UIManager::StartGamePressed`.
  // The component is held by a checked handle: once it is destroyed the call is skipped.
  template <class T>
  void AddListener(T& target, void (T::*method)(Args...)) {
    const Ref<T> handle(target);
    listeners_.push_back([handle, method](Args... args) {
      if (T* live = handle.get()) (live->*method)(args...);
    });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener in the order they were added. A listener that adds or removes listeners
  // (a button that rewires itself) changes the list for the next call, not this one.
  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace ll
