/*
 * Builds the pieces of a race course: solid boxes, trigger volumes that carry a gameplay
 * component, a light and a progress slider. The volume spawners get a trigger from Volume, add
 * their component and fill its fields; obstacles and the finish also receive renderer-only
 * children from Visual. Because a volume sizes its collider and not its transform, those children
 * are laid out in plain units around the volume's origin. SpawnCourseBox works the other way and
 * scales the object itself.
 */
#include "game/prefabs/CoursePrefabs.h"

#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/course/Checkpoint.h"
#include "game/course/EdgeWall.h"
#include "game/course/EndFlag.h"
#include "game/course/GameLayers.h"
#include "game/course/Ground.h"
#include "game/course/LightSettings.h"
#include "game/course/MovingTexture.h"
#include "game/course/ObstacleKinds.h"
#include "game/course/TutorialLevels.h"

namespace ll::game {
namespace {

// The designers' looks of the course pieces: colours a player learns to read at a glance
// (red jump, yellow duck, blue vault, green boost, orange side boost), sizes in units.
namespace look {
constexpr Color kHurdle{0.86f, 0.18f, 0.16f, 1.0f};
constexpr Color kSlideBar{0.98f, 0.80f, 0.12f, 1.0f};
constexpr Color kVaultBlock{0.20f, 0.45f, 0.90f, 1.0f};
constexpr Color kBoosterPad{0.20f, 0.85f, 0.35f, 1.0f};
constexpr Color kSideBooster{1.00f, 0.55f, 0.10f, 1.0f};
constexpr Color kPost{0.92f, 0.92f, 0.92f, 1.0f};
constexpr Color kFlagPole{0.85f, 0.85f, 0.88f, 1.0f};
constexpr Color kFlag{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kBarThickness = 0.15f;     // hurdle and slide bars, posts
constexpr float kHurdleHeight = 0.6f;      // top of the hurdle bar above the volume's floor
constexpr float kVaultBlockHeight = 0.5f;  // share of the volume's height
constexpr float kVaultBlockDepth = 0.8f;   // share of the volume's depth
constexpr float kPadThickness = 0.05f;
constexpr float kBoosterPadWidth = 0.8f;  // share of the volume's width
constexpr float kSideStripWidth = 0.2f;   // share of the volume's width, each side
const Vector2 kArrowScroll{0.0f, 0.02f};  // tiles per frame, toward +V (down the course)
constexpr float kPoleHeight = 4.0f;
constexpr float kPoleRadius = 0.08f;
// Measured from the volume's side to the pole's axis: with a radius of 0.08 the clear gap is 0.22.
constexpr float kPoleGap = 0.3f;  // beside the volume
const Vector3 kFlagSize{1.6f, 1.0f, 0.05f};
constexpr float kFinishStripDepth = 0.6f;
constexpr float kProgressMax = 100.0f;
}  // namespace look

// The size goes to the collider while the transform's scale is left alone; scaling the transform
// instead would stretch the visuals hung under it a second time.
GameObject& Volume(Scene& scene, const char* name, Vector3 center, Vector3 size) {
  GameObject& volume = scene.CreateGameObject(name);
  volume.setLayer(kVolumeLayer);
  volume.transform().setPosition(center);
  BoxCollider& trigger = volume.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = size;
  return volume;
}

// For a box, `scale` is its edge lengths, since the mesh is one unit across; `localCenter` is
// measured from the parent's origin. The renderer is returned for callers that still have to set
// its tiling.
MeshRenderer& Visual(Scene& scene, GameObject& parent, const char* name, PrimitiveMesh mesh, Vector3 localCenter,
                     Vector3 scale, Color color, TextureKind texture = TextureKind::None) {
  GameObject& part = scene.CreateGameObject(name, &parent.transform());
  part.transform().setLocalPosition(localCenter);
  part.transform().setLocalScale(scale);
  MeshRenderer& renderer = part.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.material.color = color;
  renderer.material.texture = texture;
  return renderer;
}

void ScrollArrows(MeshRenderer& renderer, Vector2 tiling) {
  renderer.material.textureTiling = tiling;
  renderer.gameObject().AddComponent<MovingTexture>().moveDirection = look::kArrowScroll;
}

// A bar across the volume at `barY` (local) with a post at each side down to the volume's floor.
void BarWithPosts(Scene& scene, GameObject& volume, Vector3 size, float barY, Color color) {
  const float floorY = -size.y * 0.5f;
  Visual(scene, volume, "Bar", PrimitiveMesh::Box, {0.0f, barY, 0.0f},
         {size.x, look::kBarThickness, look::kBarThickness}, color, TextureKind::Stripes);
  // Posts end at the bar's centre line. For a hurdle in a volume 2 high, floorY is -1 and barY
  // -0.4, so each post is 0.6 tall and centred at -0.7.
  const float postHeight = barY - floorY;
  for (const float side : {-0.5f, 0.5f}) {
    Visual(scene, volume, "Post", PrimitiveMesh::Box, {side * size.x, floorY + postHeight * 0.5f, 0.0f},
           {look::kBarThickness, postHeight, look::kBarThickness}, look::kPost);
  }
}

// The parameter `look` doesn't hide the namespace of that name: before `::` C++ considers only
// namespaces, types and templates.
void DressObstacle(Scene& scene, GameObject& volume, ObstacleLook look, Vector3 size) {
  const float floorY = -size.y * 0.5f;
  switch (look) {
    case ObstacleLook::HurdleBar:
      BarWithPosts(scene, volume, size, floorY + std::min(look::kHurdleHeight, size.y), look::kHurdle);
      break;
    case ObstacleLook::SlideBar:
      // Half a thickness down, so the bar's upper face is flush with the volume's top.
      BarWithPosts(scene, volume, size, size.y * 0.5f - look::kBarThickness * 0.5f, look::kSlideBar);
      break;
    case ObstacleLook::VaultBlock: {
      // In a volume 2 high the block is 1 high and centred at -0.5, so it stands on the floor and
      // fills the lower half.
      const float height = size.y * look::kVaultBlockHeight;
      Visual(scene, volume, "Block", PrimitiveMesh::Box, {0.0f, floorY + height * 0.5f, 0.0f},
             {size.x, height, size.z * look::kVaultBlockDepth}, look::kVaultBlock);
      break;
    }
    case ObstacleLook::BoosterPad: {
      MeshRenderer& pad = Visual(
          scene, volume, "Pad", PrimitiveMesh::Box, {0.0f, floorY + look::kPadThickness * 0.5f, 0.0f},
          {size.x * look::kBoosterPadWidth, look::kPadThickness, size.z}, look::kBoosterPad, TextureKind::Arrows);
      // One tile across and length over width along: a volume 2 wide and 6 long gets 3. The inner
      // max keeps a zero width from dividing by zero, the outer one keeps at least one whole tile
      // on a short pad.
      ScrollArrows(pad, {1.0f, std::max(1.0f, size.z / std::max(size.x, 0.1f))});
      break;
    }
    case ObstacleLook::SideStrips:
      for (const float side : {-0.5f, 0.5f}) {
        // The centre sits half a strip inside the edge: a volume 4 wide gets strips of 0.8 centred
        // at ±1.6, their outer edges flush at ±2.
        const float width = size.x * look::kSideStripWidth;
        MeshRenderer& strip = Visual(scene, volume, "Strip", PrimitiveMesh::Box,
                                     {side * (size.x - width), floorY + look::kPadThickness * 0.5f, 0.0f},
                                     {width, look::kPadThickness, size.z}, look::kSideBooster, TextureKind::Arrows);
        ScrollArrows(strip, {1.0f, std::max(1.0f, size.z / std::max(width, 0.1f))});
      }
      break;
  }
}

}  // namespace

// Built on the first call and shared after that, so a change through one pointer reaches all
// holders. SpawnCourseBox doesn't apply it: a box meant to grip needs it set by the caller.
std::shared_ptr<PhysicMaterial> FloorMaterial() {
  static const auto material = std::make_shared<PhysicMaterial>(PhysicMaterial{
      .dynamicFriction = 1.0f,
      .staticFriction = 1.0f,
      .bounciness = 0.0f,
      .frictionCombine = PhysicMaterialCombine::Maximum,  // over the racers' frictionless Minimum
  });
  return material;
}

GameObject& SpawnCourseBox(Scene& scene, const char* name, Vector3 center, Vector3 size, Color color) {
  Scene::BuildScope build(scene);
  GameObject& box = scene.CreateGameObject(name);
  box.setLayer(kCourseLayer);
  box.transform().setPosition(center);
  box.transform().setLocalScale(size);  // one unit box, scaled: collider and mesh agree
  box.AddComponent<BoxCollider>();
  box.AddComponent<MeshRenderer>().material.color = color;
  return box;
}

Obstacles& SpawnObstacle(Scene& scene, Obstacles::ObstaclesTypes kind, Vector3 center, Vector3 size) {
  // The scope opens before the first object is made and lasts to the return. Fields are assigned
  // after AddComponent, so keep new setup inside it.
  Scene::BuildScope build(scene);
  GameObject& volume = Volume(scene, "Obstacle", center, size);
  Obstacles& obstacle = volume.AddComponent<Obstacles>();
  obstacle.obstaclesType = kind;
  DressObstacle(scene, volume, ObstacleKindOf(kind).look, size);
  return obstacle;
}

Checkpoint& SpawnCheckpoint(Scene& scene, Vector3 center, Vector3 size, std::vector<Ref<GameObject>> platforms) {
  Scene::BuildScope build(scene);
  Checkpoint& checkpoint = Volume(scene, "Checkpoint", center, size).AddComponent<Checkpoint>();
  checkpoint.correspondingPlatform = std::move(platforms);
  return checkpoint;
}

Ground& SpawnGround(Scene& scene, Vector3 center, Vector3 size) {
  Scene::BuildScope build(scene);
  return Volume(scene, "Ground", center, size).AddComponent<Ground>();
}

EdgeWall& SpawnEdgeWall(Scene& scene, Vector3 center, Vector3 size) {
  Scene::BuildScope build(scene);
  return Volume(scene, "EdgeWall", center, size).AddComponent<EdgeWall>();
}

EndFlag& SpawnEndFlag(Scene& scene, Vector3 position, Vector3 volumeSize, GameObject& racersContainer) {
  Scene::BuildScope build(scene);
  GameObject& flag = Volume(scene, "EndFlag", position, volumeSize);
  // Volume centres its trigger on the object, but here the object stands at the flag's foot;
  // raising the collider by half its height makes a volume 3 high span 0 to 3. The visuals below
  // therefore count their heights from 0.
  flag.GetComponent<BoxCollider>()->center = {0.0f, volumeSize.y * 0.5f, 0.0f};
  const float poleX = volumeSize.x * 0.5f + look::kPoleGap;
  // The cylinder primitive is 2 tall and 1 across at scale 1.
  Visual(scene, flag, "FlagPole", PrimitiveMesh::Cylinder, {poleX, look::kPoleHeight * 0.5f, 0.0f},
         {look::kPoleRadius * 2.0f, look::kPoleHeight * 0.5f, look::kPoleRadius * 2.0f}, look::kFlagPole);
  // The flag hangs from the pole toward the course, its top level with the pole's: for a volume 6
  // wide the pole stands at 3.3 and the flag covers 1.7 to 3.3.
  Visual(scene, flag, "Flag", PrimitiveMesh::Box,
         {poleX - look::kFlagSize.x * 0.5f, look::kPoleHeight - look::kFlagSize.y * 0.5f, 0.0f}, look::kFlagSize,
         look::kFlag, TextureKind::Checker);
  MeshRenderer& strip =
      Visual(scene, flag, "FinishLine", PrimitiveMesh::Box, {0.0f, look::kPadThickness * 0.5f, 0.0f},
             {volumeSize.x, look::kPadThickness, look::kFinishStripDepth}, look::kFlag, TextureKind::Checker);
  // One tile per strip depth keeps the checks unstretched: 6 wide by 0.6 deep gives 10 tiles.
  strip.material.textureTiling = {std::max(1.0f, volumeSize.x / look::kFinishStripDepth), 1.0f};
  EndFlag& endFlag = flag.AddComponent<EndFlag>();
  endFlag.playerParent = racersContainer;
  return endFlag;
}

TutorialLevels& SpawnTutorialZone(Scene& scene, Vector3 center, Vector3 size, int tutorialNo,
                                  Ref<Animator> panelAnimator, Ref<Text> hintText) {
  Scene::BuildScope build(scene);
  TutorialLevels& zone = Volume(scene, "TutorialZone", center, size).AddComponent<TutorialLevels>();
  zone.tutorialNo = tutorialNo;
  zone.textAnimator = panelAnimator;
  zone.text = hintText;
  return zone;
}

LightSettings& SpawnLevelLight(Scene& scene, Quaternion direction) {
  Scene::BuildScope build(scene);
  GameObject& object = scene.CreateGameObject("Directional Light");
  object.transform().setRotation(direction);
  object.AddComponent<Light>();
  return object.AddComponent<LightSettings>();
}

// Sets up the slider and its range only; no parent, image or text is added here.
Slider& SpawnProgressBar(Scene& scene) {
  Scene::BuildScope build(scene);
  Slider& slider = scene.CreateGameObject("ProgressBar").AddComponent<Slider>();
  slider.setRange(0.0f, look::kProgressMax);
  return slider;
}

}  // namespace ll::game
