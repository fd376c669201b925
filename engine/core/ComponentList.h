#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace ll {

// The enabled components an engine system advances, in the order they were enabled. Entries
// are handles, so a component destroyed without telling the list is simply dropped.
template <class T>
class ComponentList {
 public:
  void Add(T& component) {
    const Ref<T> ref(component);
    if (std::find(items_.begin(), items_.end(), ref) == items_.end()) items_.push_back(ref);
  }
  void Remove(const T& component) {
    const ObjectId id = component.id();
    std::erase_if(items_, [id](const Ref<T>& r) { return r.id() == id; });
  }
  // Calls `visit` for every live, active and enabled entry.
  template <class Visit>
  void ForEachActive(Visit&& visit) {
    std::erase_if(items_, [](const Ref<T>& r) { return !r.alive(); });
    for (const Ref<T>& ref : items_) {
      T* component = ref.get();
      if (component && component->isActiveAndEnabled()) visit(*component);
    }
  }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<Ref<T>> items_;
};

}  // namespace ll
