#pragma once
#include <string>

#include "game/levels/LevelLoader.h"
#include "game/progress/BuildIndices.h"

namespace ll::game {

// Which course each build index names: 1 the training level, 2 to 13 the authored levels (files
// in assets/levels), every index after them a generated course.
inline constexpr int kFirstAuthoredBuildIndex = kFirstLevelBuildIndex;
inline constexpr int kLastAuthoredBuildIndex = 13;

// The level file of an index ("training.json", "level02.json" … "level13.json"); empty for the
// generated ones and for indices below 1.
std::string LevelFileName(int buildIndex);

// The course of a build index: read from its file or generated. A missing or bad file fails
// with the file, the field and the reason.
LevelLoadResult DescribeLevel(int buildIndex);

}  // namespace ll::game
