/*
 * Checks a finished course description without changing it. IsWellFormed gathers three results, on
 * plain boxes, on the volumes inside placements and on the platform indices of checkpoints, and
 * needs all of them to hold. Empty lists pass, and box centres are not looked at.
 */
#include "game/levels/LevelDescription.h"

#include <algorithm>
#include <cmath>

namespace ll::game {
namespace {

// The finite test is what turns away infinity, which would pass as above zero; NaN fails either
// way.
bool HasSize(Vector3 size) {
  return std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) && size.x > 0.0f && size.y > 0.0f &&
         size.z > 0.0f;
}

bool AllHaveSize(const std::vector<CourseBox>& boxes) {
  return std::all_of(boxes.begin(), boxes.end(), [](const CourseBox& box) { return HasSize(box.size); });
}

// Serves any placement type that keeps its box in a member called `volume`.
template <class Placement>
bool AllVolumesHaveSize(const std::vector<Placement>& placements) {
  return std::all_of(placements.begin(), placements.end(),
                     [](const Placement& placement) { return HasSize(placement.volume.size); });
}

// With 3 platforms the indices 0 to 2 pass, while -1 and 3 fail; a checkpoint that lists no
// platforms passes.
bool NamesPlatformsOf(const CheckpointPlacement& checkpoint, const LevelDescription& level) {
  const int platforms = static_cast<int>(level.platforms.size());
  return std::all_of(checkpoint.platforms.begin(), checkpoint.platforms.end(),
                     [platforms](int index) { return index >= 0 && index < platforms; });
}

}  // namespace

bool IsWellFormed(const LevelDescription& level) {
  const bool boxesHaveSize =
      AllHaveSize(level.platforms) && AllHaveSize(level.frontWalls) && AllHaveSize(level.sideWalls) &&
      AllHaveSize(level.steps) && AllHaveSize(level.obstacleBlocks) && AllHaveSize(level.fallVolumes) &&
      AllHaveSize(level.edgeWalls) && HasSize(level.ground.size) && HasSize(level.finish.volumeSize);
  const bool volumesHaveSize = AllVolumesHaveSize(level.obstacles) && AllVolumesHaveSize(level.checkpoints) &&
                               AllVolumesHaveSize(level.tutorialZones);
  const bool checkpointsNamePlatforms =
      std::all_of(level.checkpoints.begin(), level.checkpoints.end(),
                  [&level](const CheckpointPlacement& checkpoint) { return NamesPlatformsOf(checkpoint, level); });
  return boxesHaveSize && volumesHaveSize && checkpointsNamePlatforms;
}

}  // namespace ll::game
