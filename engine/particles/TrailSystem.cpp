#include "engine/particles/TrailSystem.h"

#include <algorithm>

#include "engine/particles/TrailRenderer.h"

namespace ll {

void TrailSystem::Add(TrailRenderer& trail) {
  Ref<TrailRenderer> ref(trail);
  if (std::find(trails_.begin(), trails_.end(), ref) == trails_.end()) trails_.push_back(ref);
}

void TrailSystem::Remove(TrailRenderer& trail) {
  const ObjectId id = trail.id();
  std::erase_if(trails_, [id](const Ref<TrailRenderer>& t) { return t.id() == id; });
}

void TrailSystem::Advance(float deltaTime) {
  std::erase_if(trails_, [](const Ref<TrailRenderer>& t) { return !t.alive(); });
  for (const Ref<TrailRenderer>& ref : trails_) {
    TrailRenderer* trail = ref.get();
    if (trail && trail->isActiveAndEnabled()) trail->Sample(deltaTime);
  }
}

}  // namespace ll
