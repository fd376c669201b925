#include "game/levels/CourseRecipe.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "game/levels/CoursePlanner.h"
#include "game/levels/LevelGenerator.h"

namespace ll::game {
namespace {

constexpr float kStartRun = 10.0f;  // units every course runs before its first section
const char* const kRivalNames[] = {"Ace",  "Blaze", "Comet", "Dash", "Echo", "Flint", "Gale", "Hex",
                                   "Iris", "Jinx",  "Kite",  "Lynx", "Mako", "Nova",  "Onyx", "Pixel"};

// "3.5,-1" into {3.5, -1}; false when a number does not parse.
bool Numbers(std::string_view text, std::vector<float>& out) {
  out.clear();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string part(text.substr(0, comma));
    char* end = nullptr;
    const float value = std::strtof(part.c_str(), &end);
    if (part.empty() || end != part.c_str() + part.size()) return false;
    out.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

float Arg(const std::vector<float>& args, std::size_t i, float otherwise = 0.0f) {
  return i < args.size() ? args[i] : otherwise;
}

// Lays one section; false when its letter is unknown or its numbers are too few or too many.
bool LaySection(CoursePlanner& course, char kind, const std::vector<float>& a) {
  const auto needs = [&](std::size_t least, std::size_t most) { return a.size() >= least && a.size() <= most; };
  switch (kind) {
    case 'C':
      if (!needs(0, 0)) return false;
      course.Checkpoint();
      return true;
    case 'R':
      if (!needs(1, 1)) return false;
      course.Run(a[0]);
      return true;
    case 'G':
      if (!needs(1, 4)) return false;
      course.Gap(a[0], Arg(a, 1), Arg(a, 2), Arg(a, 3));
      return true;
    case 'W':
      if (!needs(2, 3)) return false;
      course.WallRunGap(a[0], a[1], Arg(a, 2));
      return true;
    case 'B':
      if (!needs(1, 3)) return false;
      course.BoosterGap(a[0], Arg(a, 1), Arg(a, 2));
      return true;
    case 'P':
      if (!needs(2, 2)) return false;
      course.WallWithLane(a[0], a[1]);
      return true;
    case 'S':
      if (!needs(0, 0)) return false;
      course.Step();
      return true;
    case 'K':
      if (!needs(1, 1)) return false;
      course.Climb(a[0]);
      return true;
    case 'H':
      if (!needs(0, 0)) return false;
      course.Hurdle();
      return true;
    case 'U':
      if (!needs(0, 0)) return false;
      course.SlideBar();
      return true;
    case 'V':
      if (!needs(0, 0)) return false;
      course.Vault();
      return true;
    case 'X':
      if (!needs(1, 1)) return false;
      course.SideBoosters(a[0]);
      return true;
    case 'T':
      if (!needs(2, 3)) return false;
      course.Hint(static_cast<int>(a[0]), a[1], Arg(a, 2));
      return true;
    default: return false;
  }
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string LaySections(CoursePlanner& planner, std::string_view sections) {
  std::istringstream words{std::string(sections)};
  std::vector<float> args;
  for (std::string word; words >> word;) {
    if (!Numbers(std::string_view(word).substr(1), args) || !LaySection(planner, word[0], args)) {
      return "section '" + word + "' is not one the planner lays";
    }
  }
  return {};
}

LevelLoadResult LevelFromRecipe(const LevelRecipe& recipe) {
  LevelDescription level;
  level.name = recipe.name;
  level.lightAmount = recipe.lightAmount;
  level.rivalPace = recipe.rivalPace;
  level.colors = PaletteFor(recipe.buildIndex);
  for (const char* name : kRivalNames) level.rivalNames.push_back(name);
  CoursePlanner course(level);
  course.Start(recipe.rivals, kStartRun);
  LevelLoadResult result;
  if (std::string error = LaySections(course, recipe.sections); !error.empty()) {
    result.error = "Recipe of " + recipe.file + ": " + error;
    return result;
  }
  course.Finish();
  result.level = std::move(level);
  return result;
}

std::vector<LevelRecipe> ParseRecipes(std::string_view text, std::string& error) {
  std::vector<LevelRecipe> recipes;
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream parts(trimmed);
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(Trimmed(field));
    LevelRecipe r;
    char* end = nullptr;
    if (fields.size() == 7) {
      r.file = fields[0];
      r.buildIndex = static_cast<int>(std::strtol(fields[1].c_str(), &end, 10));
      r.name = fields[2];
      r.rivals = static_cast<int>(std::strtol(fields[3].c_str(), &end, 10));
      r.rivalPace = std::strtof(fields[4].c_str(), &end);
      r.lightAmount = std::strtof(fields[5].c_str(), &end);
      r.sections = fields[6];
    }
    if (fields.size() != 7 || r.file.empty() || r.buildIndex < 1 || r.rivals < 0 || r.rivalPace <= 0.0f ||
        r.lightAmount <= 0.0f) {
      error =
          "recipe line " + std::to_string(number) + " is not 'file | index | name | rivals | pace | light | sections'";
      return recipes;
    }
    recipes.push_back(std::move(r));
  }
  return recipes;
}

}  // namespace ll::game
