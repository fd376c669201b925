#include "game/prefabs/RunnerMarkerPrefabs.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "game/course/GameLayers.h"
#include "game/runner/RunnerMarker.h"

namespace ll::game {
namespace {

// The marker's look, in units of the course. Spring green sits apart from every colour of the
// roster (its nearest, the roller's teal trim and the amazon's green, are far duller or bluer).
struct RunnerMarkerStyle {
  static constexpr Color kColour{0.0f, 1.0f, 0.55f, 1.0f};
  static constexpr Color kOutline{0.03f, 0.1f, 0.08f, 1.0f};
  static constexpr float kArmLength = 0.42f;
  static constexpr float kArmThickness = 0.13f;
  static constexpr float kArmDepth = 0.06f;
  static constexpr float kArmAngle = 48.0f;       // degrees above the horizontal
  static constexpr float kOutlineWidth = 0.045f;  // units of dark edge round each arm
  static constexpr float kArrowHeight = 1.5f;     // units over the runner's centre: clear of the figure's head
  static constexpr float kBobHeight = 0.08f;
  static constexpr float kBobPeriod = 1.1f;  // s
  static constexpr float kRingRadius = 0.55f;
  static constexpr float kRingLift = 0.12f;  // units over the feet, so the camera-facing dots clear the floor
  static constexpr int kRingDots = 28;
  static constexpr float kDotSize = 0.22f;
  static constexpr unsigned char kRingAlpha = 190;
};

using S = RunnerMarkerStyle;

MeshRenderer& Piece(Scene& scene, Transform& parent, const char* name, Vector3 local, Quaternion turn, Vector3 size,
                    Color colour) {
  GameObject& piece = scene.CreateGameObject(name, &parent);
  piece.setLayer(kDefaultLayer);
  piece.transform().setLocalPosition(local);
  piece.transform().setLocalRotation(turn);
  piece.transform().setLocalScale(size);
  MeshRenderer& mesh = piece.AddComponent<MeshRenderer>();
  mesh.mesh = PrimitiveMesh::Box;
  mesh.material.color = colour;
  mesh.castShadows = false;
  mesh.receiveShadows = false;  // as bright in a rival's shadow as in the sun
  return mesh;
}

// A V of two arms meeting at the arrow's origin, its point down; the dark copies sit just behind
// the bright ones, seen from the camera the arrow faces.
void BuildChevron(Scene& scene, Transform& arrow) {
  const float radians = glm::radians(S::kArmAngle);
  const float reach = 0.5f * (S::kArmLength - S::kArmThickness);  // arms overlap at the point
  const Vector3 size{S::kArmLength, S::kArmThickness, S::kArmDepth};
  const Vector3 outlined = size + Vector3{2.0f * S::kOutlineWidth, 2.0f * S::kOutlineWidth, 0.0f};
  for (const float side : {-1.0f, 1.0f}) {
    const Vector3 centre{side * std::cos(radians) * reach, std::sin(radians) * reach, 0.0f};
    const Quaternion turn = AngleAxis(side * S::kArmAngle, kForward);
    Piece(scene, arrow, "ArrowOutline", centre + Vector3{0.0f, 0.0f, S::kArmDepth}, turn, outlined, S::kOutline);
    Piece(scene, arrow, "ArrowArm", centre, turn, size, S::kColour);
  }
}

ParticleSystem& BuildRing(Scene& scene, Transform& marker) {
  GameObject& object = scene.CreateGameObject("GroundRing", &marker);
  ParticleSystem& ring = object.AddComponent<ParticleSystem>();
  ring.main().playOnAwake = false;
  ring.main().looping = false;
  ring.main().simulationSpeed = 0.0f;  // the dots the marker lays never move or age
  ring.main().simulationSpace = ParticleSystemSimulationSpace::Local;
  ring.main().maxParticles = S::kRingDots;
  ring.emission().enabled = false;
  return ring;
}

Color32 ToColor32(Color c, unsigned char alpha) {
  auto channel = [](float v) { return static_cast<unsigned char>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), alpha};
}

}  // namespace

RunnerMarker& SpawnRunnerMarker(Scene& scene, GameObject& runner, const RacerTuning& tuning) {
  GameObject& object = scene.CreateGameObject("RunnerMarker", &runner.transform());
  object.setLayer(kDefaultLayer);
  GameObject& arrow = scene.CreateGameObject("Arrow", &object.transform());
  BuildChevron(scene, arrow.transform());
  RunnerMarker& marker = object.AddComponent<RunnerMarker>();
  marker.runner = runner;
  marker.arrow = arrow;
  marker.ring = BuildRing(scene, object.transform());
  marker.arrowHeight = S::kArrowHeight;
  marker.bobHeight = S::kBobHeight;
  marker.bobPeriod = S::kBobPeriod;
  marker.ringHeight = -0.5f * tuning.capsuleHeight + S::kRingLift;
  marker.ringRadius = S::kRingRadius;
  marker.ringDots = S::kRingDots;
  marker.dotSize = S::kDotSize;
  marker.ringColour = ToColor32(S::kColour, S::kRingAlpha);
  arrow.transform().setLocalPosition({0.0f, S::kArrowHeight, 0.0f});
  return marker;
}

}  // namespace ll::game
