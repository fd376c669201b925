#include "game/prefabs/EffectPrefabs.h"

#include <iterator>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"

namespace ll::game {
namespace {

struct EffectSettings {
  bool looping = false;
  float duration = 0.5f;  // s
  float lifetime = 0.5f;  // s
  float speed = 1.5f;     // units/s
  float size = 0.25f;     // units
  float gravity = 0.0f;   // share of world gravity
  int burst = 0;          // particles at the start of each cycle
  float rate = 0.0f;      // particles/s while emitting
  int maxParticles = 100;
  Color32 color{};
  ParticleSystemShapeType shape = ParticleSystemShapeType::Sphere;
  float radius = 0.2f;                     // units
  float angle = 25.0f;                     // degrees, cones
  Quaternion facing = IdentityRotation();  // turns the emission axis (the object's up)
};

EffectSettings SettingsOf(EffectKind kind) {
  switch (kind) {
    case EffectKind::Dust:
      return {.lifetime = 0.45f,
              .speed = 1.6f,
              .size = 0.3f,
              .gravity = -0.05f,
              .burst = 10,
              .maxParticles = 30,
              .color = {214, 196, 170, 200},
              .shape = ParticleSystemShapeType::Cone,
              .radius = 0.25f,
              .angle = 70.0f};
    case EffectKind::SpeedLines:
      // Streaks rushing past the runner; the limit starts at 0 and obstacles raise it.
      return {.looping = true,
              .duration = 1.0f,
              .lifetime = 0.3f,
              .speed = 14.0f,
              .size = 0.06f,
              .rate = 90.0f,
              .maxParticles = 0,
              .color = {255, 255, 255, 170},
              .shape = ParticleSystemShapeType::Cone,
              .radius = 1.1f,
              .angle = 5.0f,
              .facing = AngleAxis(-90.0f, kRight)};
    case EffectKind::SpeedUpBurst:
      return {.lifetime = 0.4f,
              .speed = 4.0f,
              .size = 0.18f,
              .burst = 24,
              .maxParticles = 48,
              .color = {255, 214, 40, 255}};
    case EffectKind::Confetti:
      return {.duration = 1.0f,
              .lifetime = 2.5f,
              .speed = 7.0f,
              .size = 0.15f,
              .gravity = 0.35f,
              .burst = 90,
              .maxParticles = 120,
              .shape = ParticleSystemShapeType::Cone,
              .radius = 0.3f,
              .angle = 35.0f};
    case EffectKind::FallingConfetti:
      return {.duration = 3.0f,
              .lifetime = 3.5f,
              .speed = 0.5f,
              .size = 0.14f,
              .gravity = 0.12f,
              .rate = 60.0f,
              .maxParticles = 240,
              .shape = ParticleSystemShapeType::Box,
              .radius = 4.0f};
  }
  return {};
}

}  // namespace

namespace {

// Confetti is every colour at once: the effect is a family of one system per colour, each with
// its share of the particles, played and stopped together through the first.
constexpr Color32 kConfettiColours[] = {
    {255, 80, 160, 255}, {80, 200, 255, 255}, {255, 214, 40, 255}, {90, 220, 110, 255}, {255, 140, 40, 255}};
constexpr int kConfettiColourCount = static_cast<int>(std::size(kConfettiColours));

bool IsConfetti(EffectKind kind) { return kind == EffectKind::Confetti || kind == EffectKind::FallingConfetti; }

ParticleSystem& AddEffect(Scene& scene, Transform& parent, const char* name, const EffectSettings& s, Vector3 local) {
  GameObject& object = scene.CreateGameObject(name, &parent);
  object.transform().setLocalPosition(local);
  object.transform().setLocalRotation(s.facing);
  ParticleSystem& effect = object.AddComponent<ParticleSystem>();
  auto& main = effect.main();
  main.looping = s.looping;
  main.duration = s.duration;
  main.startLifetime = s.lifetime;
  main.startSpeed = s.speed;
  main.startSize = s.size;
  main.gravityModifier = s.gravity;
  main.maxParticles = s.maxParticles;
  main.startColor = s.color;
  main.playOnAwake = false;
  effect.emission().rateOverTime = s.rate;
  if (s.burst > 0) effect.emission().SetBurst(0, {.time = 0.0f, .count = s.burst});
  effect.shape().shapeType = s.shape;
  effect.shape().radius = s.radius;
  effect.shape().angle = s.angle;
  return effect;
}

}  // namespace

ParticleSystem& SpawnEffect(Scene& scene, Transform& parent, const char* name, EffectKind kind, Vector3 local) {
  EffectSettings s = SettingsOf(kind);
  if (!IsConfetti(kind)) return AddEffect(scene, parent, name, s, local);
  s.burst /= kConfettiColourCount;
  s.rate /= static_cast<float>(kConfettiColourCount);
  s.maxParticles /= kConfettiColourCount;
  s.color = kConfettiColours[0];
  ParticleSystem& first = AddEffect(scene, parent, name, s, local);
  for (int c = 1; c < kConfettiColourCount; ++c) {
    s.color = kConfettiColours[c];
    s.facing = IdentityRotation();  // the first already turns the family
    // A seed of its own, or every colour would fly the same paths and only the last would show.
    AddEffect(scene, first.transform(), name, s, {}).randomSeed = first.randomSeed + static_cast<std::uint32_t>(c);
  }
  return first;
}

GameObject& SpawnSpeedTrail(Scene& scene, Transform& parent, Vector3 local) {
  GameObject& object = scene.CreateGameObject("SpeedTrail", &parent);
  object.transform().setLocalPosition(local);
  TrailRenderer& trail = object.AddComponent<TrailRenderer>();
  trail.time = 0.35f;
  trail.startWidth = 0.35f;
  trail.endWidth = 0.0f;
  trail.startColor = {1.0f, 0.85f, 0.2f, 0.9f};
  trail.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
  object.SetActive(false);
  return object;
}

}  // namespace ll::game
