/*
 * Lays a toy race course into a scene from primitive meshes, running along +z with x across and
 * the floor's top at y = 0. BuildDemoCourse holds one build scope while it places the floor,
 * edges, booster and pillar, then calls the helpers for platforms, racers and optional effects,
 * and finishes with the sun and camera. Placement comes from constants and loop indices, so equal
 * settings give an equal layout. Afterwards two small behaviours keep things moving: the booster's
 * arrows by a fixed step per frame, the comet by elapsed time.
 */
#include "app/desktop/DemoCourse.h"

#include <array>
#include <cmath>

#include "engine/core/Time.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"

namespace ll {

namespace {
// The demo's look, in one place.
constexpr std::array<Color, 5> kPlatformColors = {{
    {1.00f, 0.45f, 0.20f, 1.0f},  // orange
    {1.00f, 0.30f, 0.55f, 1.0f},  // pink
    {1.00f, 0.82f, 0.15f, 1.0f},  // yellow
    {0.55f, 0.35f, 0.95f, 1.0f},  // violet
    {0.20f, 0.80f, 0.55f, 1.0f},  // mint
}};
constexpr std::array<Color, 4> kRacerColors = {{
    {0.15f, 0.45f, 1.00f, 1.0f},
    {0.95f, 0.20f, 0.25f, 1.0f},
    {0.20f, 0.85f, 0.30f, 1.0f},
    {1.00f, 0.70f, 0.10f, 1.0f},
}};
constexpr Color kFloorColor{0.40f, 0.78f, 0.95f, 1.0f};
constexpr Color kBoosterColor{0.10f, 0.95f, 0.85f, 1.0f};
constexpr float kCourseWidth = 12.0f;     // units across
constexpr float kPlatformSpacing = 6.0f;  // units along the course between platform rows
constexpr float kBoosterScroll = 0.02f;   // tiles per frame

// Scrolls a booster pad's arrows forward, one step a frame as the game's scrolling textures do.
class ScrollingArrows final : public Behaviour {
 public:
  void Update() override {
    if (auto* renderer = GetComponent<MeshRenderer>()) {
      // The material holds the scroll's only state, so the offset is read back each frame. The
      // step ignores deltaTime: 60 frames/s move the arrows 0.02 * 60 = 1.2 tiles/s, and another
      // frame rate changes that speed.
      Vector2 offset = renderer->material.GetTextureOffset(Material::kBaseMap);
      offset.y -= kBoosterScroll;
      renderer->material.SetTextureOffset(Material::kBaseMap, offset);
    }
  }
};

// Circles over the start so its trail shows how ribbons look.
class Orbit final : public Behaviour {
 public:
  Vector3 centre{0.0f};
  void Update() override {
    // One turn takes 2π / 2.5, about 2.5 s; the circle is flat, so the height stays at centre.y.
    angle_ += kOrbitSpeed * Time::deltaTime();
    transform().setPosition(centre + Vector3{std::sin(angle_) * kOrbitRadius, 0.0f, std::cos(angle_) * kOrbitRadius});
  }

 private:
  static constexpr float kOrbitSpeed = 2.5f;   // rad/s
  static constexpr float kOrbitRadius = 1.6f;  // units
  float angle_ = 0.0f;
};

void AddEffects(Scene& scene) {
  GameObject& sparkles = scene.CreateGameObject("Booster Sparkles");
  sparkles.transform().setPosition({0.0f, 0.1f, 5.5f});
  auto& particles = sparkles.AddComponent<ParticleSystem>();
  particles.main().startLifetime = 1.2f;
  particles.main().startSpeed = 2.5f;
  particles.main().startSize = 0.25f;
  particles.main().startColor = {255, 250, 140, 220};
  particles.main().simulationSpace = ParticleSystemSimulationSpace::World;
  particles.emission().rateOverTime = 40.0f;
  particles.shape().shapeType = ParticleSystemShapeType::Box;
  // A little smaller than the 2.4 by 3.0 booster pad, whose x and z the emitter shares, so
  // sparkles start over the pad. If the booster moves in BuildDemoCourse, this emitter has to move
  // with it.
  particles.shape().boxSize = {2.0f, 0.1f, 2.6f};

  GameObject& comet = scene.CreateGameObject("Comet");
  comet.transform().setLocalScale(Vector3{0.3f});
  auto& orbit = comet.AddComponent<Orbit>();
  orbit.centre = {0.0f, 2.8f, 3.0f};
  comet.transform().setPosition(orbit.centre);
  auto& cometRenderer = comet.AddComponent<MeshRenderer>();
  cometRenderer.mesh = PrimitiveMesh::Sphere;
  cometRenderer.material.color = {1.0f, 0.95f, 0.3f, 1.0f};
  auto& trail = comet.AddComponent<TrailRenderer>();
  // In 0.8 s the comet turns 2.5 * 0.8 = 2 rad, so the ribbon covers about a third of the circle
  // and does not close on itself.
  trail.time = 0.8f;
  trail.startWidth = 0.45f;
  trail.endWidth = 0.0f;
  trail.startColor = {1.0f, 0.55f, 0.2f, 1.0f};
  trail.endColor = {1.0f, 0.3f, 0.6f, 0.0f};
}

// The position is the box's centre and the size becomes its local scale; the mesh stays at the
// renderer's default. The renderer is returned so the caller can add texture and shadow settings.
MeshRenderer& AddBox(Scene& scene, const char* name, Vector3 position, Vector3 size, Color color) {
  GameObject& object = scene.CreateGameObject(name);
  object.transform().setPosition(position);
  object.transform().setLocalScale(size);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.material.color = color;
  return renderer;
}

void AddPlatforms(Scene& scene, int count) {
  // Three lanes, heights stepping up and down, so the course reads as a course.
  for (int i = 0; i < count; ++i) {
    // 7 leaves 1 when divided by 3, so the lanes run -1, 0, 1 in turn. The two platforms of a row
    // have consecutive i and so never share a lane.
    const int lane = (i * 7) % 3 - 1;
    const int row = i / 2;
    // Heights cycle through 0.5, 1.1, 1.7 and 2.3; using half the height as y stands each platform
    // on the floor.
    const float height = 0.5f + static_cast<float>((i * 5) % 4) * 0.6f;
    // Lengths are 3, 4 or 5, always under the row spacing of 6, so platforms in the same lane keep
    // a gap.
    const Vector3 size{2.6f, height, 3.0f + static_cast<float>(i % 3)};
    const Vector3 position{static_cast<float>(lane) * 3.6f, height * 0.5f, 8.0f + static_cast<float>(row) * kPlatformSpacing};
    MeshRenderer& box = AddBox(scene, "Platform", position, size, kPlatformColors[static_cast<std::size_t>(i) % kPlatformColors.size()]);
    // i % 4 also decides the height, so the striped platforms are exactly the lowest ones.
    box.material.texture = (i % 4 == 0) ? TextureKind::Stripes : TextureKind::None;
    box.material.textureTiling = {1.0f, 2.0f};
  }
}

void AddRacers(Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject& racer = scene.CreateGameObject("Racer");
    // Four abreast at x = -2.4, -0.8, 0.8 and 2.4, centred on the course; a fifth racer starts a
    // new row 2 units further along.
    const float across = (static_cast<float>(i % 4) - 1.5f) * 1.6f;
    racer.transform().setPosition({across, 0.6f, 2.0f + static_cast<float>(i / 4) * 2.0f});
    racer.transform().setLocalScale({0.8f, 0.6f, 0.8f});
    auto& body = racer.AddComponent<MeshRenderer>();
    body.mesh = PrimitiveMesh::Capsule;
    body.material.color = kRacerColors[static_cast<std::size_t>(i) % kRacerColors.size()];
    body.material.rimStrength = 0.5f;
    GameObject& head = scene.CreateGameObject("Head", &racer.transform());
    // Local values are scaled by the body: 1.1 * 0.6 puts the head 0.66 above the body's centre,
    // and changing the body's scale moves and reshapes the head too.
    head.transform().setLocalPosition({0.0f, 1.1f, 0.0f});
    head.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    auto& headRenderer = head.AddComponent<MeshRenderer>();
    headRenderer.mesh = PrimitiveMesh::Sphere;
    headRenderer.material.color = {1.0f, 0.86f, 0.72f, 1.0f};
  }
}
}  // namespace

void BuildDemoCourse(Scene& scene, const DemoCourseSettings& settings) {
  Scene::BuildScope build(scene);
  scene.GetOrAddSystem<RenderSettings>().ambientLight = {0.62f, 0.66f, 0.76f, 1.0f};

  // The + 1 rounds an odd count up to a whole row. 40 platforms make 20 rows and a length of 140,
  // so the floor runs from z = -5 to 135, 13 units past the last row's centre at 122.
  const float length = 20.0f + static_cast<float>((settings.platformCount + 1) / 2) * kPlatformSpacing;
  MeshRenderer& floor = AddBox(scene, "Floor", {0.0f, -0.25f, length * 0.5f - 5.0f}, {kCourseWidth, 0.5f, length}, kFloorColor);
  floor.material.texture = TextureKind::Checker;
  floor.material.textureTiling = {kCourseWidth / 4.0f, length / 4.0f};
  floor.castShadows = false;

  for (float side : {-1.0f, 1.0f}) {
    // Centred at x = 6.25 and 0.5 wide, each edge meets the floor's side at 6 without overlapping
    // it, and rises 1 unit above the floor.
    AddBox(scene, "Edge", {side * (kCourseWidth * 0.5f + 0.25f), 0.25f, length * 0.5f - 5.0f}, {0.5f, 1.5f, length},
           {0.98f, 0.98f, 1.0f, 1.0f});
  }

  // The pad's underside lies on the floor and its top is 0.06 higher, which keeps the two visible
  // surfaces from flickering through each other.
  MeshRenderer& booster = AddBox(scene, "Booster", {0.0f, 0.03f, 5.5f}, {2.4f, 0.06f, 3.0f}, kBoosterColor);
  booster.material.texture = TextureKind::Arrows;
  booster.material.textureTiling = {1.0f, 1.5f};
  booster.castShadows = false;
  booster.gameObject().AddComponent<ScrollingArrows>();

  GameObject& pillar = scene.CreateGameObject("Pillar");
  pillar.transform().setPosition({4.5f, 1.5f, 4.0f});
  pillar.transform().setLocalScale({0.8f, 1.5f, 0.8f});
  auto& pillarRenderer = pillar.AddComponent<MeshRenderer>();
  pillarRenderer.mesh = PrimitiveMesh::Cylinder;
  pillarRenderer.material.color = {0.98f, 0.98f, 1.0f, 1.0f};
  pillarRenderer.material.texture = TextureKind::Stripes;
  pillarRenderer.material.textureTiling = {1.0f, 4.0f};

  AddPlatforms(scene, settings.platformCount);
  AddRacers(scene, settings.racerCount);
  if (settings.effects) AddEffects(scene);

  GameObject& sun = scene.CreateGameObject("Sun");
  // The right-hand factor applies first: the light is pitched by 50 degrees, then turned 60
  // degrees about the vertical.
  sun.transform().setRotation(AngleAxis(60.0f, kUp) * AngleAxis(50.0f, kRight));
  auto& light = sun.AddComponent<Light>();
  light.intensity = 0.75f;

  GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.transform().setPosition({0.0f, 5.5f, -6.0f});
  cameraObject.transform().setRotation(AngleAxis(22.0f, kRight));
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  // The far end of the default course is over 110 units from the camera, so it lies wholly in the
  // fog.
  camera.fogStart = 30.0f;
  camera.fogEnd = 110.0f;
}

}  // namespace ll
