#include "game/runner/RunnerMarker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawPose.h"
#include "game/ui/DrawnView.h"

namespace ll::game {

void RunnerMarker::LateUpdate() {
  PlaceArrow();
  PlaceRing();
}

float RunnerMarker::ArrowHeightAt(double seconds) const {
  const double turns = bobPeriod > 0.0f ? seconds / bobPeriod : 0.0;
  return arrowHeight + bobHeight * static_cast<float>(std::sin(2.0 * std::numbers::pi * turns));
}

void RunnerMarker::PlaceArrow() {
  if (!arrow) return;
  arrow->transform().setLocalPosition({0.0f, ArrowHeightAt(Time::time()), 0.0f});
  // Seen face on from wherever the camera stands, however the runner turns.
  if (const Camera* camera = DrawingCamera(camera_)) arrow->transform().setRotation(camera->transform().rotation());
}

void RunnerMarker::PlaceRing() {
  if (!ring || !runner) return;
  // A switched-off system drops its particles; lay them again when it is back.
  if (ring->particleCount() != ringDots) LayRing();
  const Vector3 drawn = DrawPosition(runner->transform(), Engine::Current().interpolationAlpha());
  ring->transform().setPosition(drawn + Vector3{0.0f, ringHeight, 0.0f});
}

void RunnerMarker::LayRing() {
  dots_.resize(static_cast<std::size_t>(std::max(ringDots, 0)));
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(dots_.size());
    Particle& dot = dots_[i];
    dot.position = Vector3{std::cos(angle), 0.0f, std::sin(angle)} * ringRadius;
    dot.startLifetime = dot.remainingLifetime = 1.0f;  // the ring's system is frozen: they never age
    dot.startSize = dotSize;
    dot.startColor = ringColour;
  }
  ring->SetParticles(dots_);
}

}  // namespace ll::game
