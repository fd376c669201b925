#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"

namespace ll {
class ParticleSystem;
}

namespace ll::game {

enum class EffectKind { Dust, SpeedLines, SpeedUpBurst, Confetti, FallingConfetti };

// A particle effect with the designers' settings of its kind, as a child at `local`.
ParticleSystem& SpawnEffect(Scene& scene, Transform& parent, const char* name, EffectKind kind, Vector3 local);

// The speed trail that boosters switch on: a trail object, switched off until then.
GameObject& SpawnSpeedTrail(Scene& scene, Transform& parent, Vector3 local);

}  // namespace ll::game
