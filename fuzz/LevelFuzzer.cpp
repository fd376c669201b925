// Feeds any bytes at all to the level file parser. Whatever they hold, ParseLevel has to come
// back with either a level or an error line naming the file, never crash, hang or run away with
// memory: level files are edited by hand and may arrive damaged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/levels/LevelLoader.h"

namespace {

constexpr std::string_view kFileName = "fuzzed.json";

[[noreturn]] void Broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  std::abort();
}

void CheckFailureNamesTheFile(const ll::game::LevelLoadResult& result) {
  const std::string label = "Level file " + std::string(kFileName) + ": ";
  if (result.error.rfind(label, 0) != 0) Broken("A rejected level's error line does not name the file:", result.error);
}

// The authoring tools write levels with WriteLevel, which rounds to millimetres and clamps
// colours; everything the parser accepted has to stay acceptable after that.
void CheckWrittenBackLevelReadsAgain(const ll::game::LevelDescription& level) {
  const std::string written = ll::game::WriteLevel(level);
  const ll::game::LevelLoadResult again = ll::game::ParseLevel(written, kFileName);
  if (!again) Broken(("An accepted level no longer reads once written back: " + again.error).c_str(), written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // ParseLevel answers through its result, but whatever beneath it logs must not print a line for
  // each of thousands of inputs a second: the console would become the bottleneck.
  ll::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ll::game::LevelLoadResult result = ll::game::ParseLevel(text, kFileName);
  if (result) {
    CheckWrittenBackLevelReadsAgain(*result.level);
  } else {
    CheckFailureNamesTheFile(result);
  }
  return 0;
}
