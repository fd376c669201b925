#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace ll {

class ParticleSystem;

// Simulates every active and enabled particle system once per frame in step 4, with the
// frame's scaled time (each system then applies its own simulationSpeed). A system with nothing
// alive and nothing to emit leaves the list until Play, Emit or SetParticles gives it work, so
// the many effects of a course that wait for their moment cost nothing per frame. While no frame
// is drawn only the systems set to simulate always run; the others wait, frozen, in the list.
class ParticleSimulationSystem final : public EngineSystem {
 public:
  void Advance(float deltaTime) override;
  // After the animators, before the trails.
  int order() const override { return 20; }

  std::size_t systemCount() const { return systems_.size(); }  // systems with work, as of the last frame

 private:
  friend class ParticleSystem;
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);

  std::vector<Ref<ParticleSystem>> systems_;  // in the order they joined
};

}  // namespace ll
