// The ledgeline executable. `--headless` runs the game without a window at a fixed frame time.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/BuildList.h"

namespace {

struct Options {
  bool headless = false;
  long frames = 0;
  std::uint64_t seed = 1;
  float frameSeconds = 1.0f / 60.0f;
};

int RunHeadless(const Options& options) {
  ll::Engine engine({.randomSeed = options.seed});
  ll::game::InstallBuildList(engine.sceneManager());
  if (engine.sceneManager().HasScene(0)) engine.sceneManager().LoadNow(0);
  for (long i = 0; i < options.frames; ++i) engine.Tick(options.frameSeconds);
  std::printf("ran %ld frames\n", options.frames);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Ledgeline: a parkour racing game"};
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window");
  app.add_option("--frames", options.frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "Seed of the game's random choices");
  CLI11_PARSE(app, argc, argv);

  if (!options.headless) {
    std::fprintf(stderr, "The desktop window is not built yet; run with --headless.\n");
    return 2;
  }
  return RunHeadless(options);
}
