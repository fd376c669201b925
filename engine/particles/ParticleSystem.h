#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"

namespace ll {

// One live particle, in the system's simulation space.
struct Particle {
  Vector3 position{0.0f};          // units, local to the emitter or world (see simulationSpace)
  Vector3 velocity{0.0f};          // units/s, same space
  float startLifetime = 0.0f;      // s
  float remainingLifetime = 0.0f;  // s; the particle dies when this reaches 0
  float startSize = 1.0f;          // units
  Color32 startColor;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemShapeType { Sphere, Cone, Box };
// Whether a system simulates while no frame is drawn (a headless race): effects that are only
// ever seen hold still; particles that game code reads (a count that waits for them) run on.
enum class ParticleSystemCullingMode { PauseWhenUnseen, AlwaysSimulate };

// A number of particles emitted at once, `cycleCount` times, `repeatInterval` apart.
struct ParticleBurst {
  float time = 0.0f;             // s after the start of each duration cycle
  int count = 30;                // particles per cycle
  int cycleCount = 1;            // 0 repeats for as long as the cycle lasts
  float repeatInterval = 0.01f;  // s between cycles
};

// A CPU particle emitter; the renderer draws what it holds. Simulation runs in step 4 of the
// frame through the ParticleSimulationSystem, deterministically: every system draws from its own
// random stream, seeded from `randomSeed` when the component wakes. While no frame is drawn only
// systems whose cullingMode is AlwaysSimulate advance.
class ParticleSystem final : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;       // s, one emission cycle
    bool looping = true;         // start a new cycle at the end of each one
    float startLifetime = 5.0f;  // s
    float startSpeed = 5.0f;     // units/s along the emission direction
    float startSize = 1.0f;      // units
    Color32 startColor;
    float gravityModifier = 0.0f;  // multiple of world gravity (9.81 units/s² down)
    int maxParticles = 1000;       // live particles at most; 0 allows none
    float simulationSpeed = 1.0f;  // factor on the frame time (1 = real speed, 0 = frozen)
    bool playOnAwake = true;       // start playing when the component is enabled
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleSystemCullingMode cullingMode = ParticleSystemCullingMode::PauseWhenUnseen;
  };

  class EmissionModule {
   public:
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles/s while emitting

    int burstCount() const { return static_cast<int>(bursts_.size()); }
    ParticleBurst GetBurst(int index) const;
    // Replaces burst `index`; index burstCount() appends one.
    void SetBurst(int index, const ParticleBurst& burst);
    void SetBursts(std::span<const ParticleBurst> bursts);

   private:
    friend class ParticleSystem;
    std::vector<ParticleBurst> bursts_;
  };

  // Where particles are born and which way they leave: out of the sphere's centre, or along
  // the object's up axis from a cone's base disc or a box.
  struct ShapeModule {
    bool enabled = true;  // off: every particle starts at the origin, along up
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;    // units, sphere and cone base
    float angle = 25.0f;    // degrees between up and the cone's side
    Vector3 boxSize{1.0f};  // units, edge lengths of the box
  };

  std::uint32_t randomSeed = 1;  // same seed, same particles

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }
  ShapeModule& shape() { return shape_; }
  const ShapeModule& shape() const { return shape_; }

  // "With children" also reaches the particle systems of every descendant object.
  // Play restarts emission from the start of a cycle unless already emitting; live particles stay.
  // Switched-off systems are not started by Play.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once (within the limit), playing or not.
  void Emit(int count);

  // Emitting, or stopped with particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !isPlaying(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // s into the current cycle.
  float time() const { return time_; }

  // Copies live particles, oldest first, into `out`; returns how many were copied.
  int GetParticles(std::span<Particle> out) const;
  // Replaces all live particles by the first `count` of `particles` (also within the limit).
  void SetParticles(std::span<const Particle> particles, int count);
  void SetParticles(std::span<const Particle> particles) {
    SetParticles(particles, static_cast<int>(particles.size()));
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSimulationSystem;
  // One frame of `deltaTime` real seconds, scaled by simulationSpeed.
  void Simulate(float deltaTime);
  void AgeAndMove(float seconds);
  void EmitDue(float previousTime, float seconds);
  int BurstParticlesDue(float from, float to) const;
  void EmitNow(int count);
  Particle NewParticle();
  int Limit() const;
  float SanitisedSimulationSpeed();
  float SanitisedDuration();
  std::vector<ParticleSystem*> Family(bool withChildren);
  // Back into the frame's simulation, which drops systems with nothing to do.
  void JoinSimulation();

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  std::vector<Particle> particles_;  // oldest first
  RandomStream random_;
  bool emitting_ = false;
  float time_ = 0.0f;                           // s into the current cycle
  bool freshCycle_ = false;                     // the cycle has just begun: bursts at time 0 are due
  float rateCarry_ = 0.0f;                      // fraction of a particle owed by rateOverTime
  mutable std::uint32_t reportedSettings_ = 0;  // bit per bad setting already logged
};

}  // namespace ll
