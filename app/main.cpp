// The ledgeline executable. `--headless` runs the game without a window at a fixed frame time;
// otherwise it opens the game's window, and `--screenshot FILE` saves the last frame as a PNG.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/desktop/DesktopApp.h"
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
  std::string screenshot;
  app.add_option("--screenshot", screenshot, "Write the last frame to this PNG file (needs --frames)");
  bool demo = false;
  app.add_flag("--demo", demo, "Show the demo course instead of the game's first scene");
  CLI11_PARSE(app, argc, argv);

  if (options.headless) return RunHeadless(options);
  if (!screenshot.empty() && options.frames == 0) options.frames = 1;
  return ll::RunDesktop({.screenshotPath = screenshot, .frames = options.frames, .seed = options.seed, .demo = demo},
                        ll::game::InstallBuildList);
}
