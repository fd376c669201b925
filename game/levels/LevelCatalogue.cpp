/*
 * Turns a build index into a course by one of two routes: an index with a file name is loaded from
 * the levels folder, and one past the authored range is generated, then given its measured pace.
 */
#include "game/levels/LevelCatalogue.h"

#include <cstdio>

#include "game/levels/GeneratedPaces.h"
#include "game/levels/LevelGenerator.h"

namespace ll::game {

std::string LevelFileName(int buildIndex) {
  if (buildIndex == kTrainingBuildIndex) return "training.json";
  if (buildIndex < kFirstAuthoredBuildIndex || buildIndex > kLastAuthoredBuildIndex) return {};
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", buildIndex);
  return name;
}

LevelLoadResult DescribeLevel(int buildIndex) {
  LevelLoadResult result;
  // Must come before the file name is asked for: indices below 1 get an empty name too and would
  // otherwise be generated.
  if (buildIndex < kTrainingBuildIndex) {
    result.error = "Build index " + std::to_string(buildIndex) + " names no level";
    return result;
  }
  const std::string file = LevelFileName(buildIndex);
  if (file.empty()) {
    result.level = GenerateLevel(buildIndex);
    // Without a measured pace the generator's own stays.
    if (const std::optional<float> pace = MeasuredPace(buildIndex)) result.level->rivalPace = *pace;
    return result;
  }
  const std::filesystem::path directory = FindLevelsDirectory();
  if (directory.empty()) {
    result.error =
        "Level file " + file + ": no assets/levels directory found (set LEDGELINE_ASSETS to the assets directory)";
    return result;
  }
  return LoadLevelFile(directory / file);
}

}  // namespace ll::game
