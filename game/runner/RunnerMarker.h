#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace ll {
class Camera;
}

namespace ll::game {

// Singles the player's runner out of the field: an arrow that bobs gently over its head, turned
// to face the camera, and a soft ring of light round its feet. Both are only drawn: nothing of
// them collides or casts a shadow, and they stay off every layer a racer senses. Particles are
// drawn where their emitter's transform is, not between physics steps as bodies are, so the
// ring's emitter is moved every frame to where the runner's feet are drawn: the ring never
// shivers under them as the frame and physics rates beat.
class RunnerMarker : public Behaviour {
 public:
  RunnerMarker() { drawingOnly = true; }

  Ref<GameObject> runner;     // whom the marker marks (scene-set)
  Ref<GameObject> arrow;      // a child of the runner; bobs over its head and faces the camera
  Ref<ParticleSystem> ring;   // frozen dots round its own origin, which follows the drawn feet
  float arrowHeight = 1.45f;  // units over the runner's centre, the middle of the bob
  float bobHeight = 0.08f;    // units up and down from arrowHeight
  float bobPeriod = 1.1f;     // s for one bob
  float ringHeight = -0.68f;  // units from the runner's centre: its feet, lifted so the dots clear the floor
  float ringRadius = 0.55f;   // units
  int ringDots = 28;
  float dotSize = 0.22f;  // units across
  Color32 ringColour;

  void LateUpdate() override;

  // Height of the arrow over the runner's centre at `seconds` of game time.
  float ArrowHeightAt(double seconds) const;

 private:
  void PlaceArrow();
  void PlaceRing();
  void LayRing();

  Ref<Camera> camera_;  // the one the renderer draws from
  std::vector<Particle> dots_;
};

}  // namespace ll::game
