#pragma once
#include "engine/core/ComponentList.h"
#include "engine/core/Engine.h"

namespace ll {

class ParticleSystem;

// Simulates every active and enabled particle system once per frame in step 4, with the
// frame's scaled time (each system then applies its own simulationSpeed).
class ParticleSimulationSystem final : public EngineSystem {
 public:
  void Advance(float deltaTime) override;
  // After the animators, before the trails.
  int order() const override { return 20; }

  std::size_t systemCount() const { return systems_.size(); }

 private:
  friend class ParticleSystem;
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);

  ComponentList<ParticleSystem> systems_;
};

}  // namespace ll
