// ledgeline-lay: lays the authored levels from their recipes. The designers edit
// assets/levels/recipes.txt and run `ledgeline-lay assets/levels`; every level file named there
// is written anew. `ledgeline-lay --generated N` prints the course generated for build index N.
// `ledgeline-lay --check [FILE…]` names every gap no racer can cross in the level files given,
// or in every authored level when none is given.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--check") return CheckLevels(argc - 2, argv + 2);
  if (argc == 3 && std::string(argv[1]) == "--generated") {
    std::printf("%s", ll::game::WriteLevel(ll::game::GenerateLevel(std::atoi(argv[2]))).c_str());
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: %s LEVELS_DIRECTORY (holding recipes.txt) | --generated BUILD_INDEX | --check [FILE...]\n",
                 argv[0]);
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::ifstream in(directory / "recipes.txt");
  if (!in) {
    std::fprintf(stderr, "%s: no recipes.txt to read\n", directory.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const auto recipes = ll::game::ParseRecipes(text.str(), error);
  if (!error.empty()) {
    std::fprintf(stderr, "recipes.txt: %s\n", error.c_str());
    return 1;
  }
  for (const ll::game::LevelRecipe& recipe : recipes) {
    const ll::game::LevelLoadResult level = ll::game::LevelFromRecipe(recipe);
    if (!level) {
      std::fprintf(stderr, "%s\n", level.error.c_str());
      return 1;
    }
    std::ofstream out(directory / recipe.file);
    out << ll::game::WriteLevel(*level.level);
    if (!out) {
      std::fprintf(stderr, "%s: could not be written\n", (directory / recipe.file).c_str());
      return 1;
    }
    std::printf("%s: %s, %.0f s limit\n", recipe.file.c_str(), recipe.name.c_str(),
                static_cast<double>(level.level->timeLimit));
  }
  return 0;
}
