#include "game/levels/CourseRecipe.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/NumberText.h"
#include "game/levels/CoursePlanner.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelLimits.h"
#include "game/progress/BuildIndices.h"
#include "game/progress/SavedProgress.h"

namespace ll::game {
namespace {

constexpr float kStartRun = 10.0f;  // units every course runs before its first section
const char* const kRivalNames[] = {"Ace",  "Blaze", "Comet", "Dash", "Echo", "Flint", "Gale", "Hex",
                                   "Iris", "Jinx",  "Kite",  "Lynx", "Mako", "Nova",  "Onyx", "Pixel"};

// The whole of `text` as a finite number, or nothing: strtof would take "1e30x" for 1e30, and
// "inf", "0x10" or a number past a float's range would lay a course no loader reads.
// The whole of `text` as a whole number from `least` to `most`, or nothing.
std::optional<int> Whole(std::string_view text, int least, int most) {
  const std::optional<int> value = WholeNumber<int>(text);
  if (!value || *value < least || *value > most) return std::nullopt;
  return value;
}

// "3.5,-1" into {3.5, -1}; false when a number does not parse or lies beyond any course.
bool Numbers(std::string_view text, std::vector<float>& out) {
  out.clear();
  if (text.empty()) return true;
  for (std::size_t from = 0;;) {
    const std::size_t comma = text.find(',', from);
    const std::optional<float> value = FiniteNumber(text.substr(from, comma - from));
    if (!value || std::abs(*value) > kLargestCoordinate) return false;
    out.push_back(*value);
    if (comma == std::string_view::npos) return true;
    from = comma + 1;
  }
}

// A hint's number names one of the tutorial's panels.
bool IsTutorialNo(float number) {
  return number >= 0.0f && number <= static_cast<float>(kLastTutorialNo) && number == std::floor(number);
}

// Numbers left off the end of a section become 0, the planner's own default: G3 is a level gap of
// 3 units, unshifted, onto a platform of the design's width.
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
      if (!needs(2, 3) || !IsTutorialNo(a[0])) return false;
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

// A file the tool may write: a plain name in the levels folder, so a recipe can neither reach
// outside it ("../x.json", "/etc/x.json") nor overwrite the recipes or anything but a level.
bool IsPlainLevelFileName(std::string_view name) {
  constexpr std::string_view kSuffix = ".json";
  const auto plain = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; };
  return name.size() > kSuffix.size() && name.front() != '.' && name.ends_with(kSuffix) &&
         std::all_of(name.begin(), name.end(), plain);
}

std::string Range(float least, float most) {
  std::ostringstream text;
  text << least << " to " << most;
  return text.str();
}

// Reads the seven fields of one recipe line into `r`; the first field it cannot take and why.
std::string ReadRecipeFields(const std::vector<std::string>& fields, LevelRecipe& r) {
  r.file = fields[0];
  if (!IsPlainLevelFileName(r.file)) {
    return "file: " + QuotedForLog(r.file) +
           " is not a plain file name ending .json (letters, digits, '-', '_' and '.', in the levels folder)";
  }
  const std::optional<int> index = Whole(fields[1], kTrainingBuildIndex, INT_MAX);
  if (!index) {
    return "build index: " + QuotedForLog(fields[1]) + " is not a whole number from " +
           std::to_string(kTrainingBuildIndex) + " to " + std::to_string(INT_MAX);
  }
  r.buildIndex = *index;
  r.name = fields[2];
  if (r.name.empty()) return "name: is empty";
  const std::optional<int> rivals = Whole(fields[3], 0, static_cast<int>(kMostRivals));
  if (!rivals) {
    return "rivals: " + QuotedForLog(fields[3]) + " is not a whole number from 0 to " + std::to_string(kMostRivals);
  }
  r.rivals = *rivals;
  const std::optional<float> pace = FiniteNumber(fields[4]);
  if (!pace || *pace < kSlowestRivalPace || *pace > kFastestRivalPace) {
    return "pace: " + QuotedForLog(fields[4]) + " is not a number from " + Range(kSlowestRivalPace, kFastestRivalPace);
  }
  r.rivalPace = *pace;
  const std::optional<float> light = FiniteNumber(fields[5]);
  if (!light || *light < 0.0f || *light > kLargestLight) {
    return "light: " + QuotedForLog(fields[5]) + " is not a number from " + Range(0.0f, kLargestLight);
  }
  r.lightAmount = *light;
  r.sections = fields[6];
  return {};
}

std::string AtLine(int line, const std::string& what) { return "line " + std::to_string(line) + ", " + what; }

}  // namespace

std::string LaySections(CoursePlanner& planner, std::string_view sections) {
  std::istringstream words{std::string(sections)};
  std::vector<float> args;
  for (std::string word; words >> word;) {
    // W10,1,4 splits into the letter W and {10, 1, 4}. Extraction yields no empty word, so word[0]
    // is a real letter. Sections before a bad one stay laid.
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
    result.error = AtLine(recipe.line, "sections: " + error);
    return result;
  }
  course.Finish();
  // The level file must load as the game will load it: sections that each lie within a course's
  // limits can still add up past them, which would only fail when the level is raced.
  if (const LevelLoadResult loaded = ParseLevel(WriteLevel(level), recipe.file); !loaded) {
    result.error = AtLine(recipe.line, "sections: lay a level the game would refuse (" + loaded.error + ")");
    return result;
  }
  result.level = std::move(level);
  return result;
}

std::vector<LevelRecipe> ParseRecipes(std::string_view text, std::string& error) {
  std::vector<LevelRecipe> recipes;
  std::map<std::string, int> lineOfFile;
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream parts(trimmed);
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(Trimmed(field));
    if (trimmed.back() == '|') fields.emplace_back();  // getline drops an empty last field
    LevelRecipe r;
    r.line = number;
    std::string problem = fields.size() == 7
                              ? ReadRecipeFields(fields, r)
                              : "fields: " + std::to_string(fields.size()) +
                                    " found, not 'file | index | name | rivals | pace | light | sections'";
    if (problem.empty()) {
      const auto [earlier, first] = lineOfFile.emplace(r.file, number);
      if (!first) problem = "file: " + r.file + " is laid by line " + std::to_string(earlier->second) + " already";
    }
    if (!problem.empty()) {
      error = AtLine(number, problem);
      return {};
    }
    recipes.push_back(std::move(r));
  }
  if (recipes.empty()) error = "holds no recipe ('file | index | name | rivals | pace | light | sections')";
  return recipes;
}

}  // namespace ll::game
