#include "engine/particles/ParticleSimulationSystem.h"

#include "engine/particles/ParticleSystem.h"

namespace ll {

void ParticleSimulationSystem::Add(ParticleSystem& system) { systems_.Add(system); }
void ParticleSimulationSystem::Remove(ParticleSystem& system) { systems_.Remove(system); }

void ParticleSimulationSystem::Advance(float deltaTime) {
  systems_.ForEachActive([deltaTime](ParticleSystem& system) { system.Simulate(deltaTime); });
}

}  // namespace ll
