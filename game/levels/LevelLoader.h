#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/levels/LevelDescription.h"

namespace ll::game {

// A level file read and checked. On failure `level` is empty and `error` names the file, the
// field and the reason in one line, ready for the log.
struct LevelLoadResult {
  std::optional<LevelDescription> level;
  std::string error;
  explicit operator bool() const { return level.has_value(); }
};

// Reads the level file format described in docs/levels.md. Every field is checked: a wrong type,
// a missing field, an unknown field, a number out of range or a dangling platform index fails
// the whole file. `fileName` only labels the error.
LevelLoadResult ParseLevel(std::string_view text, std::string_view fileName);
LevelLoadResult LoadLevelFile(const std::filesystem::path& path);

// The same format written back, so authoring tools and tests can produce level files.
std::string WriteLevel(const LevelDescription& level);

// Where the level files live: $LEDGELINE_ASSETS/levels when set, else the installed courses beside
// the executable (`<its folder>/../share/ledgeline/levels`), else the first `assets/levels` found in
// the current directory, the executable's directory or one of their parents (a source tree and
// its build folders). Empty when none is found.
std::filesystem::path FindLevelsDirectory();

}  // namespace ll::game
