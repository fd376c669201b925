// ledgeline-lay: lays the authored levels from their recipes. The designers edit
// assets/levels/recipes.txt and run `ledgeline-lay assets/levels`; every level file named there
// is written anew. `ledgeline-lay --generated N` prints the course generated for build index N.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/levels/CourseRecipe.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelLoader.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--generated") {
    std::printf("%s", ll::game::WriteLevel(ll::game::GenerateLevel(std::atoi(argv[2]))).c_str());
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LEVELS_DIRECTORY (holding recipes.txt) | --generated BUILD_INDEX\n", argv[0]);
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
