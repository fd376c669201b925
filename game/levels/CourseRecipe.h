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
  int line = 0;        // of the recipe file, for the messages about it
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

// The whole level of a recipe: the start with its rivals, the sections and the flag. A level the
// game could not load (a section laid beyond a level file's limits) fails as a bad section does:
// "line 5, sections: …".
LevelLoadResult LevelFromRecipe(const LevelRecipe& recipe);

// One recipe a line, "file | build index | name | rivals | pace | light | sections"; lines starting
// with # are notes. Every line is checked before any recipe is handed out, so a tool that lays
// them writes all or nothing: on the first bad line `error` names its number and field ("line 4,
// rivals: …") and no recipe is returned. A file is a plain name ending .json, named once; numbers
// are read in full and must lie within what a level file may hold; a text with no recipe fails too.
std::vector<LevelRecipe> ParseRecipes(std::string_view text, std::string& error);

}  // namespace ll::game
