#include "game/levels/LevelSceneBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControllers.h"
#include "game/course/Checkpoint.h"
#include "game/levels/CourseCheck.h"
#include "game/course/DistanceMeter.h"
#include "game/levels/LevelCatalogue.h"
#include "game/progress/BuildIndices.h"
#include "game/prefabs/AdPrefabs.h"
#include "game/prefabs/CoursePrefabs.h"
#include "game/prefabs/HintPanelPrefabs.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/race/GameManager.h"
#include "game/rivals/Enemy.h"
#include "game/runner/PlayerScript.h"

namespace ll::game {
namespace {

// With `spawned` given, the new boxes are appended in the order of `boxes`, so an index into the
// description also finds the object. Walls, steps and obstacle blocks pass nothing, as no later
// step needs them.
void SpawnBoxes(Scene& scene, const char* name, const std::vector<CourseBox>& boxes, Color color,
                std::vector<Ref<GameObject>>* spawned = nullptr) {
  for (const CourseBox& b : boxes) {
    GameObject& box = SpawnCourseBox(scene, name, b.center, b.size, color);
    if (spawned) spawned->push_back(box);
  }
}

RaceSetup SetupFor(const LevelDescription& level) {
  RaceSetup setup;
  setup.runnerStart = level.runnerStart;
  setup.rivalStarts = level.rivalStarts;
  setup.lightAmount = level.lightAmount;
  return setup;
}

// A meter already on a racer is reused, so no racer gets a second one. Each rival's meter receives
// the whole list of names, not just its own; the runner's meter gets none here.
void NameRivals(const LevelObjects& objects, const std::vector<std::string>& names) {
  for (const Ref<Enemy>& rival : objects.race.rivals) {
    GameObject& racer = rival->gameObject();
    DistanceMeter* meter = racer.GetComponent<DistanceMeter>();
    if (!meter) meter = &racer.AddComponent<DistanceMeter>();
    meter->playerNames = names;
  }
  if (objects.race.runner && !objects.race.runner->GetComponent<DistanceMeter>()) {
    objects.race.runner->gameObject().AddComponent<DistanceMeter>();
  }
}

// Needs at least one platform, since front() on an empty vector is undefined. A course without
// checkpoints is allowed and leaves the respawn references empty.
void SetStartTargets(LevelObjects& objects) {
  Ref<GameObject> respawn = objects.checkpoints.empty() ? Ref<GameObject>{} : objects.checkpoints.front();
  Ref<GameObject> firstPlatform = objects.platforms.front();
  objects.race.runner->lastCheckpoint = respawn;
  for (const Ref<Enemy>& rival : objects.race.rivals) {
    rival->lastCheckpoint = respawn;
    rival->nearestPlatform = firstPlatform;
  }
}

// Every race deals the field's speeds out to the start places afresh, so the fastest rival is
// not always the one on the same spot.
void DealOutTheField(LevelObjects& objects, const RivalField& field) {
  std::vector<Ref<Enemy>>& rivals = objects.race.rivals;
  const int count = static_cast<int>(rivals.size());
  std::vector<int> slots(rivals.size());
  for (int i = 0; i < count; ++i) slots[static_cast<std::size_t>(i)] = i;
  for (int i = count - 1; i > 0; --i)
    std::swap(slots[static_cast<std::size_t>(i)], slots[static_cast<std::size_t>(Random::Range(0, i + 1))]);
  for (int i = 0; i < count; ++i) {
    Enemy& rival = *rivals[static_cast<std::size_t>(i)];
    const float jitter = field.paceJitter > 0.0f ? Random::Range(-field.paceJitter, field.paceJitter) : 0.0f;
    rival.forwardMoveSpeed = field.PaceOf(slots[static_cast<std::size_t>(i)], count) * (1.0f + jitter);
  }
}

}  // namespace

LevelObjects BuildLevelScene(Scene& scene, const LevelDescription& level, const RivalField& field) {
  Scene::BuildScope build(scene);  // fields first, then Awake
  LevelObjects objects;
  // A run may start in a level (ledgeline --level N): the ad service must be there; the one
  // that came from an earlier scene keeps its place and this copy removes itself.
  SpawnAdService(scene);
  objects.race = SpawnRace(scene, SetupFor(level));
  // The interface comes first: its progress bar must be the scene's first slider.
  UIManager& ui = SpawnRaceInterface(scene);
  NameRivals(objects, level.rivalNames);

  const LevelPalette& colors = level.colors;
  SpawnBoxes(scene, "Platform", level.platforms, colors.platform, &objects.platforms);
  for (const Ref<GameObject>& platform : objects.platforms)
    platform->GetComponent<BoxCollider>()->sharedMaterial = FloorMaterial();
  SpawnBoxes(scene, "FrontWall", level.frontWalls, colors.wall);
  SpawnBoxes(scene, "SideWall", level.sideWalls, colors.wall);
  SpawnBoxes(scene, "Step", level.steps, colors.step);
  SpawnBoxes(scene, "ObstacleBlock", level.obstacleBlocks, colors.obstacle);
  for (const ObstaclePlacement& o : level.obstacles) {
    SpawnObstacle(scene, o.kind, o.volume.center, o.volume.size);
  }
  for (const CheckpointPlacement& c : level.checkpoints) {
    std::vector<Ref<GameObject>> platforms;
    for (int i : c.platforms) platforms.push_back(objects.platforms.at(static_cast<std::size_t>(i)));
    objects.checkpoints.push_back(
        SpawnCheckpoint(scene, c.volume.center, c.volume.size, std::move(platforms)).gameObject());
  }
  SpawnGround(scene, level.ground.center, level.ground.size);
  for (const CourseBox& f : level.fallVolumes) SpawnGround(scene, f.center, f.size);
  for (const CourseBox& e : level.edgeWalls) SpawnEdgeWall(scene, e.center, e.size);
  SpawnEndFlag(scene, level.finish.position, level.finish.volumeSize, *objects.race.racers);
  if (!level.tutorialZones.empty()) {
    const HintCard card = SpawnHintPanel(scene, ui);
    for (const TutorialZonePlacement& z : level.tutorialZones) {
      SpawnTutorialZone(scene, z.volume.center, z.volume.size, z.tutorialNo, card.textAnimator, card.text);
    }
  }
  // Sunlight from behind the start, over the runner's shoulder and down the course.
  SpawnLevelLight(scene, AngleAxis(-25.0f, kUp) * AngleAxis(50.0f, kRight));
  SetStartTargets(objects);
  DealOutTheField(objects, field);
  return objects;
}

void BuildLevelSceneForIndex(Scene& scene, int buildIndex) {
  LevelLoadResult described = DescribeLevel(buildIndex);
  if (!described) {
    Log::Error(described.error + "; back to the main menu");
    Engine& engine = Engine::Current();
    if (engine.sceneManager().HasScene(kMainMenuBuildIndex)) {
      engine.Post([] { SceneManager::LoadScene(kMainMenuBuildIndex); });
    }
    return;
  }
  LL_ASSERT(IsWellFormed(*described.level),
            "a level came through with a piece of no size or a checkpoint that names no platform");
  // A course no racer can cross is still built, so the player sees it, but says why in the log.
  for (const std::string& line : CheckCourse(*described.level)) Log::Error(described.level->name + ": " + line);
  RivalField field = RivalFieldFor(buildIndex);
  field.fastestPace *= described.level->rivalPace;  // a level may race a little faster or slower than the curve
  BuildLevelScene(scene, *described.level, field);
}

}  // namespace ll::game
