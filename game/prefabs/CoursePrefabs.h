#pragma once
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Scene.h"
#include "game/course/Obstacles.h"

namespace ll {
class Animator;
class Slider;
class Text;
}  // namespace ll

namespace ll {
struct PhysicMaterial;
}

namespace ll::game {

class Checkpoint;
class EdgeWall;
class EndFlag;
class Ground;
class LightSettings;
class TutorialLevels;

// Course pieces with the designers' looks. Centres are world positions; sizes are full edge
// lengths in units. Volumes are triggers on the volume layer, so racers' rays never see them;
// their visuals are renderer-only children without colliders.

// A solid static box on the course layer, drawn in `color`.
// The surface racers run on: it grips, so a rival that lands moving sideways stops sliding
// instead of gliding off the side, while walls stay slippery for wall runs.
std::shared_ptr<PhysicMaterial> FloorMaterial();

GameObject& SpawnCourseBox(Scene& scene, const char* name, Vector3 center, Vector3 size, Color color);

// An obstacle volume whose look tells its kind at a glance: a hurdle bar, a high bar to slide
// under, a vault block, a booster pad with scrolling arrows, side booster strips.
Obstacles& SpawnObstacle(Scene& scene, Obstacles::ObstaclesTypes kind, Vector3 center, Vector3 size);

// A checkpoint volume; a rival passing it heads for one of `platforms` (may be empty).
Checkpoint& SpawnCheckpoint(Scene& scene, Vector3 center, Vector3 size, std::vector<Ref<GameObject>> platforms);

// The volume beneath the course that returns fallen racers.
Ground& SpawnGround(Scene& scene, Vector3 center, Vector3 size);

// A volume at a platform's edge; leaving it jumps.
EdgeWall& SpawnEdgeWall(Scene& scene, Vector3 center, Vector3 size);

// The finish: `position` is the flag's foot on the course (the point distances are measured
// to); the volume of `volumeSize` rises from it. A flag pole with a chequered flag beside it.
EndFlag& SpawnEndFlag(Scene& scene, Vector3 position, Vector3 volumeSize, GameObject& racersContainer);

// A tutorial hint zone driving the hint panel's animator and text.
TutorialLevels& SpawnTutorialZone(Scene& scene, Vector3 center, Vector3 size, int tutorialNo,
                                  Ref<Animator> panelAnimator, Ref<Text> hintText);

// The level's sun, shining along `direction` × forward, at the race manager's brightness.
LightSettings& SpawnLevelLight(Scene& scene, Quaternion direction);

// The race-progress bar, 0..100; the finish flag finds it as the scene's first slider.
Slider& SpawnProgressBar(Scene& scene);

}  // namespace ll::game
