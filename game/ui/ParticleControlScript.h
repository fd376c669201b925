#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"

namespace ll {
class RectTransform;
}

namespace ll::game {

// The coin shower of the end window: sits on the coin emitter of the interface layer, bursts
// `coinsCount` coins at the centre of the screen, lets them scatter for a second and then flies
// every coin in a straight line to `reachPos`, where it turns invisible on arrival.
class ParticleControlScript : public Behaviour {
 public:
  static constexpr float kDefaultFlightTime = 1.0f;  // s, fallback for a flight time that is not positive
  static constexpr float kScatterSeconds = 1.0f;     // s the coins move on their own after the burst
  static constexpr float kArrivalDistance = 0.05f;   // px, closer than this a coin counts as arrived
  static constexpr float kSteeringSeconds = 0.5f;    // half-frame sums after which emission is told to stop

  int coinsCount = 0;                // coins in the burst; the race interface sets it before showing the emitter
  float pTime = kDefaultFlightTime;  // s, every coin covers its start-to-target distance in this time
  Ref<RectTransform> reachPos;       // the element the coins fly to (the coin counter)

  // Moves the emitter to `pos` (screen px of the interface layer) and starts the flight of the
  // emitter on this object towards `targetUI`.
  void PlayControlledParticles(Vector3 pos, Ref<RectTransform> targetUI);

  // s, half of the frame time summed over the steering steps; 0 again once the flight is over.
  float timer() const { return timer_; }
  // Start positions recorded one second after the burst, one per coin that flies.
  const std::vector<Vector3>& startPositions() const { return startPositions_; }

  // Where a coin at `from` ends a step of at most `step` px towards `to`.
  static Vector2 MoveTowards(Vector2 from, Vector2 to, float step);

 protected:
  void OnEnable() override;

 private:
  Routine FlyToTarget(Ref<ParticleSystem> ps, Ref<RectTransform> targetUIElement);
  void RecordStartPositions(const ParticleSystem& ps, int coins);
  void SteerTowards(ParticleSystem& ps, Vector2 target, float flightTime);
  float FlightTime();

  float timer_ = 0.0f;
  std::vector<Vector3> startPositions_;
  std::vector<Particle> live_;  // scratch for reading and writing the emitter's particles
  bool reportedFlightTime_ = false;
};

}  // namespace ll::game
