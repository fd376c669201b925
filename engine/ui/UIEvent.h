#pragma once
#include <functional>
#include <vector>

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
