/*
 * Runs one particle effect: it emits by rate and bursts, ages and moves the particles, and lets
 * scripts read or replace them. Play and Stop switch emission, while Simulate ages the living
 * particles, trims them to the limit and then emits what the elapsed time calls for. Play, Emit
 * and SetParticles also put the system back on the simulation list, which it leaves once nothing
 * is alive or emitting. Settings are checked when used, and a bad one is replaced by a harmless
 * value and logged once.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSimulationSystem.h"

namespace ll {
namespace {

constexpr float kGravity = 9.81f;            // units/s², the physics world's default pull
constexpr float kMinDuration = 0.05f;        // s; a shorter cycle would loop in place
constexpr float kMinRepeatInterval = 0.01f;  // s between burst cycles
constexpr float kMaxConeAngle = 89.0f;       // degrees; at 90 the cone opens flat

// Bits of reportedSettings_, each marking a bad setting that this system has already logged, so
// that a check made every frame does not flood the log.
enum SettingBit : std::uint32_t {
  kBadDuration = 1u << 0,
  kBadSimulationSpeed = 1u << 1,
  kBadMaxParticles = 1u << 2,
  kBadRate = 1u << 3,
  kBadStartValue = 1u << 4,
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// ---- emission module ----

ParticleBurst ParticleSystem::EmissionModule::GetBurst(int index) const {
  if (index < 0 || index >= burstCount()) {
    Log::Error("Particle burst " + std::to_string(index) + " does not exist (there are " +
               std::to_string(burstCount()) + "); an empty burst is returned");
    // A count of 0 makes BurstParticlesDue skip this burst if it is ever set back.
    return ParticleBurst{.count = 0};
  }
  return bursts_[static_cast<std::size_t>(index)];
}

// An index equal to the burst count appends, so bursts can be filled in order from 0. A higher one
// is refused, since it would leave a gap.
void ParticleSystem::EmissionModule::SetBurst(int index, const ParticleBurst& burst) {
  if (index < 0 || index > burstCount()) {
    Log::Error("Particle burst " + std::to_string(index) + " cannot be set: there are only " +
               std::to_string(burstCount()) + " bursts; the bursts are unchanged");
    return;
  }
  if (index == burstCount()) {
    bursts_.push_back(burst);
  } else {
    bursts_[static_cast<std::size_t>(index)] = burst;
  }
}

void ParticleSystem::EmissionModule::SetBursts(std::span<const ParticleBurst> bursts) {
  bursts_.assign(bursts.begin(), bursts.end());
}

// ---- life cycle ----

void ParticleSystem::Awake() { random_.Seed(randomSeed); }

// Joins the list even without playOnAwake, because particles may have been set while the system
// was off. If there is no work, it drops out again when it is next simulated.
void ParticleSystem::OnEnable() {
  Engine::Current().GetOrAddSystem<ParticleSimulationSystem>().Add(*this);
  // Children get their own OnEnable, so each starts itself.
  if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  // Nothing lives on in a switched-off effect; switching it on again starts afresh.
  Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
  // The engine may be absent here, and switching off an effect should not create a simulation
  // system just to leave it.
  if (Engine* engine = Engine::CurrentOrNull()) {
    if (auto* system = engine->FindSystem<ParticleSimulationSystem>()) system->Remove(*this);
  }
}

// ---- control ----

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  // Inactive descendants too: a stop or clear must leave nothing behind in them either.
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

// A system that is already emitting is left alone, so calling Play again does not restart its
// cycle. One that was stopped starts at time 0 and keeps any particles still alive.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) {
    // A switched-off effect starts by its own playOnAwake when it is switched on.
    if (system->emitting_ || !system->isActiveAndEnabled()) continue;
    system->emitting_ = true;
    system->time_ = 0.0f;
    system->rateCarry_ = 0.0f;
    system->JoinSimulation();
  }
}

// Add ignores a system that is already listed, so callers need not check first.
void ParticleSystem::JoinSimulation() {
  if (!isActiveAndEnabled()) return;  // OnEnable brings it in
  if (Engine* engine = Engine::CurrentOrNull()) engine->GetOrAddSystem<ParticleSimulationSystem>().Add(*this);
}

// Without the clear option the living particles go on until their lifetimes run out. Time and
// carry are reset in both cases.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->emitting_ = false;
    system->time_ = 0.0f;
    system->rateCarry_ = 0.0f;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) system->particles_.clear();
}

// Works without Play and leaves the cycle time alone. On a switched-off system the particles wait,
// unmoving, until OnEnable adds it to the list.
void ParticleSystem::Emit(int count) {
  if (count < 0) {
    Log::Error("Particle system on " + Quoted(gameObject().name()) + " was asked to emit " + std::to_string(count) +
               " particles; nothing is emitted");
    return;
  }
  EmitNow(count);
  if (!particles_.empty()) JoinSimulation();
}

// Copies as many as fit: a span of 10 with 4 alive gets 4, and the return value tells how many
// entries were written.
int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

// Replaces all particles. Count is cut first to the array and then to the limit: 50 asked from an
// array of 20 with a limit of 10 keeps the first 10.
void ParticleSystem::SetParticles(std::span<const Particle> particles, int count) {
  if (count < 0 || static_cast<std::size_t>(count) > particles.size()) {
    Log::Error("Particle system on " + Quoted(gameObject().name()) + " was given " + std::to_string(count) +
               " particles from an array of " + std::to_string(particles.size()) + "; the array's size is used");
    count = count < 0 ? 0 : static_cast<int>(particles.size());
  }
  const auto kept = static_cast<std::size_t>(std::min(count, Limit()));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(kept));
  if (!particles_.empty()) JoinSimulation();
}

// ---- settings checks ----

int ParticleSystem::Limit() const {
  if (main_.maxParticles >= 0) return main_.maxParticles;
  if (!(reportedSettings_ & kBadMaxParticles)) {
    reportedSettings_ |= kBadMaxParticles;
    Log::Error("Particle system on " + Quoted(gameObject().name()) +
               " has a negative particle limit; it holds no particles");
  }
  return 0;
}

float ParticleSystem::SanitisedSimulationSpeed() {
  // A NaN fails the comparison and infinity fails isfinite. Zero is valid and simply freezes the
  // effect.
  if (main_.simulationSpeed >= 0.0f && std::isfinite(main_.simulationSpeed)) return main_.simulationSpeed;
  if (!(reportedSettings_ & kBadSimulationSpeed)) {
    reportedSettings_ |= kBadSimulationSpeed;
    Log::Error("Particle system on " + Quoted(gameObject().name()) +
               " has a simulation speed that is negative or not a number; it is held still");
  }
  return 0.0f;
}

float ParticleSystem::SanitisedDuration() {
  // The lower bound also matters to EmitDue, where every completed cycle takes this much off the
  // remaining time. A duration of 0 would keep its loop from ending.
  if (main_.duration >= kMinDuration && std::isfinite(main_.duration)) return main_.duration;
  if (!(reportedSettings_ & kBadDuration)) {
    reportedSettings_ |= kBadDuration;
    Log::Error("Particle system on " + Quoted(gameObject().name()) +
               " has a duration below 0.05 s or not a number; its cycle lasts 0.05 s");
  }
  return kMinDuration;
}

// ---- simulation ----

void ParticleSystem::Simulate(float deltaTime) {
  if (isStopped()) return;  // nothing alive, nothing to emit
  const float seconds = deltaTime * SanitisedSimulationSpeed();
  // Ageing comes before emission, so a new particle is first seen at its spawn point with its full
  // lifetime, and places freed by the dead can be refilled in the same step.
  AgeAndMove(seconds);
  // The limit may have been lowered since the last step. The particles at the end of the list are
  // the ones cut.
  if (particles_.size() > static_cast<std::size_t>(Limit())) particles_.resize(static_cast<std::size_t>(Limit()));
  if (emitting_) EmitDue(time_, seconds);
}

void ParticleSystem::AgeAndMove(float seconds) {
  if (particles_.empty()) return;
  // Without gravity the pull adds nothing, and the emitter's rotation need not be read.
  const bool pulled = main_.gravityModifier != 0.0f;
  Vector3 gravity{0.0f, -kGravity * main_.gravityModifier, 0.0f};
  if (pulled && main_.simulationSpace == ParticleSystemSimulationSpace::Local) {
    // Local particles store velocity in the emitter's axes, so the world's pull is turned into
    // them: for an emitter rotated 90 degrees about z, down becomes local -x.
    gravity = glm::inverse(transform().rotation()) * gravity;
  }
  // One pass ages, drops the dead and moves the rest. Order is kept: scripts that steer
  // particles index them by their place in the list.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.remainingLifetime -= seconds;
    // Written as a negation so that a NaN lifetime counts as dead too.
    if (!(p.remainingLifetime > 0.0f)) continue;
    // Velocity changes before position, so the new speed already counts in this step: after 0.1 s
    // at normal gravity a resting particle falls at 0.981 and has moved 0.0981 units.
    if (pulled) p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    if (kept != i) particles_[kept] = p;
    ++kept;
  }
  particles_.resize(kept);
}

// Splits the step at the ends of cycles, so one long step can cover several. With duration 1, time
// 0.9 and a step of 0.3 it handles 0.9 to 1, then 0 to 0.2, and leaves time_ at 0.2.
void ParticleSystem::EmitDue(float previousTime, float seconds) {
  const float duration = SanitisedDuration();
  float from = previousTime;
  float remaining = seconds;
  while (emitting_) {
    const float to = from + remaining;
    const float segmentEnd = std::min(to, duration);
    int due = BurstParticlesDue(from, segmentEnd);
    const float rate = emission_.rateOverTime;
    if (emission_.enabled && rate > 0.0f && std::isfinite(rate)) {
      // The fraction is carried over, or low rates would never emit: at 10 per second and 0.016 s
      // steps the carry grows by 0.16, and the seventh step reaches 1.12, emits one and keeps
      // 0.12.
      rateCarry_ += rate * (segmentEnd - from);
      const float whole = std::floor(rateCarry_);
      rateCarry_ -= whole;
      due += static_cast<int>(whole);
    } else if (!(rate >= 0.0f) && !(reportedSettings_ & kBadRate)) {
      reportedSettings_ |= kBadRate;
      Log::Error("Particle system on " + Quoted(gameObject().name()) +
                 " has a negative emission rate; it emits by its bursts only");
    }
    EmitNow(due);
    if (to < duration) {
      time_ = to;
      return;
    }
    // The cycle is over, so emission ends, but particles already alive live out their time.
    if (!main_.looping) {
      emitting_ = false;
      time_ = duration;
      return;
    }
    from = 0.0f;
    remaining = to - duration;
  }
}

// Particles of every burst whose firing time lies in [from, to) of the current cycle.
int ParticleSystem::BurstParticlesDue(float from, float to) const {
  // A step of no length fires nothing. As the range excludes its end, a burst at 0.5 fires in the
  // step that starts there and not also in the one that ends there.
  if (!emission_.enabled || !(to > from)) return 0;
  int due = 0;
  for (int b = 0; b < emission_.burstCount(); ++b) {
    const ParticleBurst& burst = emission_.bursts_[static_cast<std::size_t>(b)];
    if (burst.count <= 0) continue;
    // The minimum keeps the firing time climbing, which an endless burst (cycleCount of 0 or less)
    // needs to reach the break below. For time 0.2, interval 0.1 and count 5, the range 0.25 to
    // 0.45 holds the firings at 0.3 and 0.4, so 10 are due.
    const float interval = std::max(burst.repeatInterval, kMinRepeatInterval);
    for (int cycle = 0; burst.cycleCount <= 0 || cycle < burst.cycleCount; ++cycle) {
      const float at = burst.time + static_cast<float>(cycle) * interval;
      if (at >= to) break;
      if (at >= from) due += burst.count;
    }
  }
  return due;
}

// Whatever exceeds the limit is dropped, not postponed: with a limit of 100 and 95 alive, a count
// of 20 adds 5. If there is no room the loop does not run.
void ParticleSystem::EmitNow(int count) {
  const int room = Limit() - particleCount();
  for (int i = 0; i < std::min(count, room); ++i) particles_.push_back(NewParticle());
}

// Without a shape, particles start at the origin and fly along kUp. The number and order of random
// draws decide what a given randomSeed produces, so changing them changes seeded effects.
Particle ParticleSystem::NewParticle() {
  Vector3 localPosition{0.0f};
  Vector3 localDirection = kUp;
  if (shape_.enabled) {
    switch (shape_.shapeType) {
      case ParticleSystemShapeType::Sphere: {
        // An even height and an even angle together spread directions evenly over the sphere. The
        // max below guards the root against a tiny negative from rounding.
        const float z = random_.Range(-1.0f, 1.0f);
        const float phi = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        localDirection = {ring * std::cos(phi), z, ring * std::sin(phi)};
        // Cube root: spread evenly through the volume, not crowded at the centre.
        localPosition = localDirection * (shape_.radius * std::cbrt(random_.value()));
        break;
      }
      case ParticleSystemShapeType::Cone: {
        // The square root spreads points evenly over the disc: half the radius encloses a quarter
        // of the area, and a draw of 0.25 gives r = 0.5.
        const float r = std::sqrt(random_.value());
        const float theta = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const Vector3 disc{r * std::cos(theta), 0.0f, r * std::sin(theta)};
        // The limit keeps the tangent finite and positive. At 45 degrees a particle on the rim
        // leans 45 degrees, and one halfway out about 27.
        const float angle = std::clamp(shape_.angle, 0.0f, kMaxConeAngle);
        localPosition = disc * shape_.radius;
        // Particles further out on the base lean further out, as a cone's side does.
        localDirection = glm::normalize(kUp + disc * std::tan(glm::radians(angle)));
        break;
      }
      // Fills the box around the origin, half the size to each side. The direction stays kUp.
      case ParticleSystemShapeType::Box:
        localPosition = {random_.Range(-0.5f, 0.5f) * shape_.boxSize.x, random_.Range(-0.5f, 0.5f) * shape_.boxSize.y,
                         random_.Range(-0.5f, 0.5f) * shape_.boxSize.z};
        break;
    }
  }
  Particle p;
  p.startLifetime = main_.startLifetime;
  p.remainingLifetime = main_.startLifetime;
  p.startSize = main_.startSize;
  p.startColor = main_.startColor;
  // Such a particle still takes a place in the list, but with no lifetime left the next AgeAndMove
  // removes it.
  if (!std::isfinite(main_.startSpeed) || !std::isfinite(main_.startLifetime)) {
    if (!(reportedSettings_ & kBadStartValue)) {
      reportedSettings_ |= kBadStartValue;
      Log::Error("Particle system on " + Quoted(gameObject().name()) +
                 " has a start speed or lifetime that is not a number; its particles stand still and die at once");
    }
    p.remainingLifetime = 0.0f;
    p.startLifetime = 0.0f;
    return p;
  }
  // World particles are placed once and do not follow the emitter afterwards. Velocity takes only
  // the rotation, so its length stays the start speed.
  if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(localPosition);
    p.velocity = transform().rotation() * localDirection * main_.startSpeed;
  } else {
    p.position = localPosition;
    p.velocity = localDirection * main_.startSpeed;
  }
  return p;
}

}  // namespace ll
