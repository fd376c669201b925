// ledgeline-lay: lays the authored levels from their recipes. The designers edit
// assets/levels/recipes.txt and run `ledgeline-lay assets/levels`; every level file named there
// is written anew. `ledgeline-lay --generated N` prints the course generated for build index N.
// `ledgeline-lay --check [FILE…]` names every gap no racer can cross in the level files given,
// or in every authored level when none is given. `ledgeline-lay --pace-generated DIRECTORY
// [FIRST-LAST]` races the expert over the generated levels (14-1000 unless given) and writes the
// field pace each needs into DIRECTORY/generated-paces.txt.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/NumberText.h"
#include "game/headless/PaceCalibration.h"
#include "game/levels/CourseCheck.h"
#include "game/levels/CourseRecipe.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelLoader.h"

namespace {

// Prints each problem of one level, labelled with its file; answers whether it can be raced.
bool Check(const std::string& label, const ll::game::LevelLoadResult& level) {
  if (!level) {
    std::printf("%s\n", level.error.c_str());
    return false;
  }
  const std::vector<std::string> gaps = ll::game::CheckCourse(*level.level);
  for (const std::string& gap : gaps) std::printf("%s: %s\n", label.c_str(), gap.c_str());
  return gaps.empty();
}

int CheckLevels(int count, char** files) {
  bool allRaceable = true;
  if (count == 0) {
    for (int index = ll::game::kFirstAuthoredBuildIndex; index <= ll::game::kLastAuthoredBuildIndex; ++index) {
      allRaceable = Check(ll::game::LevelFileName(index), ll::game::DescribeLevel(index)) && allRaceable;
    }
  }
  for (int i = 0; i < count; ++i) allRaceable = Check(files[i], ll::game::LoadLevelFile(files[i])) && allRaceable;
  return allRaceable ? 0 : 1;
}

// The build index --generated names: any level's, written in plain digits.
std::optional<int> GeneratedIndex(std::string_view text) {
  const std::optional<int> index = ll::WholeNumber<int>(text);
  if (!index || *index < ll::game::kTrainingBuildIndex) return std::nullopt;
  return index;
}

int PrintGenerated(std::string_view text) {
  const std::optional<int> index = GeneratedIndex(text);
  if (!index) {
    std::fprintf(stderr, "--generated: '%.*s' is not a build index from %d to %d\n", static_cast<int>(text.size()),
                 text.data(), ll::game::kTrainingBuildIndex, std::numeric_limits<int>::max());
    return 2;
  }
  std::printf("%s", ll::game::WriteLevel(ll::game::GenerateLevel(*index)).c_str());
  return 0;
}

// Lays every level the recipes in `directory` name. Every recipe is read and laid before the
// first file is written, so a fault anywhere in the recipes leaves every level file as it was.
int LayRecipes(const std::filesystem::path& directory) {
  const std::filesystem::path recipesFile = directory / "recipes.txt";
  std::ifstream in(recipesFile);
  if (!in) {
    std::fprintf(stderr, "%s: no recipes.txt to read\n", directory.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const std::vector<ll::game::LevelRecipe> recipes = ll::game::ParseRecipes(text.str(), error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s %s\n", recipesFile.c_str(), error.c_str());
    return 1;
  }
  std::vector<std::pair<ll::game::LevelRecipe, ll::game::LevelDescription>> laid;
  for (const ll::game::LevelRecipe& recipe : recipes) {
    ll::game::LevelLoadResult level = ll::game::LevelFromRecipe(recipe);
    if (!level) {
      std::fprintf(stderr, "%s %s\n", recipesFile.c_str(), level.error.c_str());
      return 1;
    }
    laid.emplace_back(recipe, std::move(*level.level));
  }
  for (const auto& [recipe, level] : laid) {
    std::ofstream out(directory / recipe.file);
    out << ll::game::WriteLevel(level);
    if (!out) {
      std::fprintf(stderr, "%s: could not be written\n", (directory / recipe.file).c_str());
      return 1;
    }
    std::printf("%s: %s, %.0f s limit\n", recipe.file.c_str(), recipe.name.c_str(),
                static_cast<double>(level.timeLimit));
  }
  return 0;
}

// "FIRST-LAST": generated build indices, the first past the authored levels at the lowest.
bool ReadGeneratedRange(std::string_view text, ll::game::PaceMeasureOptions& options) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  const std::optional<int> first = GeneratedIndex(text.substr(0, dash));
  const std::optional<int> last = GeneratedIndex(text.substr(dash + 1));
  if (!first || !last || *first <= ll::game::kLastAuthoredBuildIndex || *last < *first) return false;
  options.firstLevel = *first;
  options.lastLevel = *last;
  return true;
}

int PaceGenerated(const std::filesystem::path& directory, std::optional<std::string_view> range) {
  ll::game::PaceMeasureOptions options;
  if (range && !ReadGeneratedRange(*range, options)) {
    std::fprintf(stderr, "--pace-generated: '%.*s' is not a range of generated build indices, such as %d-1000\n",
                 static_cast<int>(range->size()), range->data(), ll::game::kLastAuthoredBuildIndex + 1);
    return 2;
  }
  if (!std::filesystem::is_directory(directory)) {
    std::fprintf(stderr, "--pace-generated: %s is not a folder\n", directory.c_str());
    return 2;
  }
  const std::filesystem::path file = directory / ll::game::kGeneratedPacesFile;
  // Levels outside the range keep the paces measured before.
  std::string faults;
  ll::game::PaceTable paces = ll::game::ReadPaceTable(file, faults);
  std::fprintf(stderr, "%s", faults.c_str());
  // The bar redraws itself with carriage returns: only a terminal shows it as one line.
  std::ostream* progress = isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr;
  for (const auto& [level, pace] : ll::game::MeasureGeneratedPaces(options, progress)) paces[level] = pace;
  std::ofstream out(file);
  out << ll::game::WritePaceTable(paces);
  if (!out) {
    std::fprintf(stderr, "%s: could not be written\n", file.c_str());
    return 1;
  }
  std::printf("%s: %d to %d measured\n", file.c_str(), options.firstLevel, options.lastLevel);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--pace-generated") {
    return PaceGenerated(argv[2], argc == 4 ? std::optional<std::string_view>(argv[3]) : std::nullopt);
  }
  if (argc >= 2 && std::string(argv[1]) == "--check") return CheckLevels(argc - 2, argv + 2);
  if (argc == 3 && std::string(argv[1]) == "--generated") return PrintGenerated(argv[2]);
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: %s LEVELS_DIRECTORY (holding recipes.txt) | --generated BUILD_INDEX | --check [FILE...] |\n"
                 "       --pace-generated LEVELS_DIRECTORY [FIRST-LAST]\n",
                 argv[0]);
    return 2;
  }
  return LayRecipes(argv[1]);
}
