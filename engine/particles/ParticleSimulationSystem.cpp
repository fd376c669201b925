#include "engine/particles/ParticleSimulationSystem.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"

namespace ll {

void ParticleSimulationSystem::Add(ParticleSystem& system) {
  Ref<ParticleSystem> ref(system);
  if (std::find(systems_.begin(), systems_.end(), ref) == systems_.end()) systems_.push_back(ref);
}

void ParticleSimulationSystem::Remove(ParticleSystem& system) {
  const ObjectId id = system.id();
  std::erase_if(systems_, [id](const Ref<ParticleSystem>& s) { return s.id() == id; });
}

void ParticleSimulationSystem::Advance(float deltaTime) {
  std::erase_if(systems_, [](const Ref<ParticleSystem>& s) { return !s.alive(); });
  for (const Ref<ParticleSystem>& ref : systems_) {
    ParticleSystem* system = ref.get();
    if (system && system->isActiveAndEnabled()) system->Simulate(deltaTime);
  }
}

}  // namespace ll
