#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ll::game {

// Reads of the saved progress that an edited or damaged save cannot turn into nonsense. Every
// read leaves the entry as it is: only the game's next ordinary write replaces a bad value, so
// nothing the player had is lost to a read.

// What a saved entry the game keeps as an integer holds.
struct SavedInt {
  std::optional<std::int32_t> number;  // it holds an integer
  std::optional<std::string> text;     // it holds text instead
  // No entry, or one the store cannot read at all (the store has said so): a first start.
  bool absent() const { return !number && !text; }
};
SavedInt ReadSavedInt(std::string_view key);

// A saved value as the game uses it. `problem` is the log line that says why this is not what
// the save holds; it is empty when the save was used as it is, or when nothing was saved.
struct SavedValue {
  std::int32_t value = 0;
  std::string problem;
  bool absent = false;  // nothing readable was saved: `value` is the first-start one
};

// The coin balance ("Gold"): 0 when nothing is saved. The game never saves a debt, so a negative
// balance counts as 0, and so does text.
SavedValue ReadSavedGold();

// The build index of the level to play ("LevelProgression"): 1 the training level, 2 and up the
// levels (every one of them exists, later ones are generated). The first level when nothing is
// saved, and when the entry names no level scene (0 is the main menu, below it nothing) or
// holds text.
SavedValue ReadSavedLevel();

// Whether a character's unlock entry says it was bought: exactly "True", in full and in these
// letters. `problem` says why an entry that holds what the game never writes there (other text, a
// number) counts as locked; "False" (seen in the roster, still locked) and no entry at all have
// none.
struct SavedUnlock {
  bool unlocked = false;
  std::string problem;
};
SavedUnlock ReadSavedUnlock(std::string_view key);

// The level a win moves `level` on to: the next one, held at the last build index there is.
SavedValue LevelAfterWin(std::int32_t level);

// How a log line names a saved entry: `Saved "Gold"`.
std::string SavedEntryForLog(std::string_view key);

// Saved text as one short line of a log message: quoted, control characters shown as '?', and
// cut after a few dozen bytes (never inside a character).
std::string QuotedForLog(std::string_view text);

// Logs a reader's problem with one saved entry the first time it finds one and stays quiet after
// that: a damaged balance read on every frame of the coin count costs one line, not one a frame.
class LoggedOnce {
 public:
  std::int32_t operator()(const SavedValue& read);

 private:
  bool logged_ = false;
};

}  // namespace ll::game
