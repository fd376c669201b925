/*
 * Bursts a set number of coins and steers them to an interface element. Enabling the object places
 * the emitter and starts a routine that lets the coins scatter, records where they are, then moves
 * them step by step. Recording has to come before steering, since step length comes from the
 * recorded starts and a coin without one is not steered. Both stages read particles through one
 * scratch buffer, and steering writes them back.
 */
#include "game/ui/ParticleControlScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace ll::game {

namespace {
constexpr Color32 kVanished{0, 0, 0, 0};
}

// Equal points return first, which keeps the division off a zero distance. From (0, 0) to (30, 40)
// the distance is 50: a step of 10 gives (6, 8), a step of 50 or more lands exactly on the target.
Vector2 ParticleControlScript::MoveTowards(Vector2 from, Vector2 to, float step) {
  const Vector2 toTarget = to - from;
  const float distance = glm::length(toTarget);
  if (from == to || (step >= 0.0f && distance <= step)) return to;
  return from + step * toTarget / distance;
}

void ParticleControlScript::OnEnable() {
  // Integer halves, so the burst sits on a whole pixel like the rest of the layout.
  const Vector3 centre{static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0.0f};
  PlayControlledParticles(centre, reachPos);
}

void ParticleControlScript::PlayControlledParticles(Vector3 pos, Ref<RectTransform> targetUI) {
  transform().setPosition(pos);
  ParticleSystem* ps = GetComponent<ParticleSystem>();
  if (!ps) {
    Log::Error("Coin shower on '" + gameObject().name() + "' has no particle system on its object; no coins fly");
    return;
  }
  if (!targetUI)
    Log::Error("Coin shower on '" + gameObject().name() + "' has no target; the coins stay where they burst");
  // The end window's count waits for these coins, drawn or not.
  ps->main().cullingMode = ParticleSystemCullingMode::AlwaysSimulate;
  StartCoroutine(FlyToTarget(*ps, targetUI));
}

// SteerTowards divides by this, so zero, negative and non-finite times are replaced; the flag
// keeps the error to one line although every steering step asks.
float ParticleControlScript::FlightTime() {
  if (std::isfinite(pTime) && pTime > 0.0f) return pTime;
  if (!reportedFlightTime_) {
    Log::Error("Coin flight time " + std::to_string(pTime) + " s is not positive; using " +
               std::to_string(kDefaultFlightTime) + " s");
    reportedFlightTime_ = true;
  }
  return kDefaultFlightTime;
}

Routine ParticleControlScript::FlyToTarget(Ref<ParticleSystem> ps, Ref<RectTransform> targetUIElement) {
  if (coinsCount < 0) {
    Log::Error("Coin shower asked for " + std::to_string(coinsCount) + " coins; bursting none");
    coinsCount = 0;
  }
  const int coins = coinsCount;
  // A replay would otherwise append to the previous flight's starts.
  startPositions_.clear();
  startPositions_.reserve(static_cast<std::size_t>(coins));

  ParticleBurst burst;
  burst.time = 0.0f;
  burst.count = coins;
  burst.cycleCount = 1;
  ps->emission().SetBurst(0, burst);
  ps->Play();

  co_await WaitForSeconds{kScatterSeconds};
  // The emitter may have gone during the wait, so the reference is tested again.
  if (ps) RecordStartPositions(*ps, coins);

  while (true) {
    if (!ps || !ps->isPlaying()) {
      timer_ = 0.0f;
      Log::Info("Finished");
      co_await NextFrame{};
      co_return;
    }
    if (targetUIElement) SteerTowards(*ps, targetUIElement->position(), FlightTime());
    // Half of each frame time is added, so at one step a frame the 0.5 limit is passed after about
    // 1 s.
    timer_ += Time::deltaTime() * 0.5f;
    if (timer_ > kSteeringSeconds) {
      ps->Stop();
      co_await NextFrame{};
    }
    co_await WaitForSeconds{Time::deltaTime() * 0.5f};
  }
}

void ParticleControlScript::RecordStartPositions(const ParticleSystem& ps, int coins) {
  live_.resize(static_cast<std::size_t>(ps.particleCount()));
  const int alive = ps.GetParticles(live_);
  const int recorded = std::min(alive, coins);
  for (int i = 0; i < recorded; ++i) startPositions_.push_back(live_[static_cast<std::size_t>(i)].position);
}

void ParticleControlScript::SteerTowards(ParticleSystem& ps, Vector2 target, float flightTime) {
  live_.resize(static_cast<std::size_t>(ps.particleCount()));
  const int alive = ps.GetParticles(live_);
  // Only coins whose start was recorded fly; anything the emitter added later is left alone.
  const int steered = std::min(alive, static_cast<int>(startPositions_.size()));
  const float frameTime = Time::deltaTime();
  for (int i = 0; i < steered; ++i) {
    Particle& coin = live_[static_cast<std::size_t>(i)];
    // Starts pair with particles by index, which relies on the emitter keeping their order.
    const Vector2 start{startPositions_[static_cast<std::size_t>(i)]};
    const Vector2 before{coin.position};
    // Measured from the start, so speed stays constant: 300 px in 1 s at 0.02 s a frame is 6 px a
    // step.
    const float step = glm::length(target - start) / flightTime * frameTime;
    const Vector2 after = MoveTowards(before, target, step);
    coin.position = {after, 0.0f};
    // Our emitter has no drag: a coin that kept its scatter speed would drift off the counter
    // between steps, so the flight takes over its motion completely.
    coin.velocity = Vector3{0.0f};
    // Tests the position before this step, so a coin vanishes one step after landing.
    if (glm::length(target - before) < kArrivalDistance) coin.startColor = kVanished;
  }
  ps.SetParticles(live_, alive);
}

}  // namespace ll::game
