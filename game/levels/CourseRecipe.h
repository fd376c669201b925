#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelLoader.h"

namespace ll::game {

class CoursePlanner;

// An authored level as its designer writes it: a few facts and a recipe of course sections,
// read left to right (docs/levels.md lists the sections).
struct LevelRecipe {
  std::string file;    // "level05.json"
  int buildIndex = 0;  // picks the level's colours
  std::string name;
  int rivals = 0;
  float rivalPace = 1.0f;  // share of the curve's pace the level's field runs at
  float lightAmount = 1.0f;
  std::string sections;  // "R6 G3 C W10,1,4 …"
};

// Lays the sections onto `planner`, between its start and its finish; an empty result when
// every section was understood, else what was wrong with which one.
std::string LaySections(CoursePlanner& planner, std::string_view sections);

// The whole level of a recipe: the start with its rivals, the sections and the flag.
LevelLoadResult LevelFromRecipe(const LevelRecipe& recipe);

// One recipe a line, "file | build index | name | rivals | pace | light | sections"; lines starting with # are notes.
// Fills `error` with the first bad line and returns what was read before it.
std::vector<LevelRecipe> ParseRecipes(std::string_view text, std::string& error);

}  // namespace ll::game
