/*
 * Keeps the list of particle systems that have work and advances them once per frame, dropping
 * those that are gone or have stopped.
 */
#include "engine/particles/ParticleSimulationSystem.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"

namespace ll {

void ParticleSimulationSystem::Add(ParticleSystem& system) {
  // Skipping duplicates matters, as a system listed twice would be simulated twice per frame.
  const Ref<ParticleSystem> ref(system);
  if (std::find(systems_.begin(), systems_.end(), ref) == systems_.end()) systems_.push_back(ref);
}

void ParticleSimulationSystem::Remove(ParticleSystem& system) {
  const ObjectId id = system.id();
  std::erase_if(systems_, [id](const Ref<ParticleSystem>& r) { return r.id() == id; });
}

// Simulating adds no system (only Play, Emit and SetParticles do), so the list holds still.
void ParticleSimulationSystem::Advance(float deltaTime) {
  const bool seen = Engine::Current().drawsFrames();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* system = systems_[i].get();
    if (!system) continue;
    const bool runs = seen || system->main().cullingMode == ParticleSystemCullingMode::AlwaysSimulate;
    if (runs && system->isActiveAndEnabled()) {
      system->Simulate(deltaTime);
      if (system->isStopped()) continue;
    }
    // Survivors slide forward over the dropped entries, which keeps their order. Systems that did
    // not run this frame are kept too.
    systems_[kept++] = systems_[i];
  }
  systems_.resize(kept);
}

}  // namespace ll
