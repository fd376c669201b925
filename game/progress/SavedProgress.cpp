/*
 * Turns entries of the save store into values the game can use, pairing each with a log line when
 * the saved content had to be replaced. ReadSavedInt does the shared lookup, and the gold and
 * level readers judge its result in a fixed order: text first, then absence, then range. The
 * readers don't log; they hand the problem text back, and LoggedOnce or another caller decides
 * when it is written.
 */
#include "game/progress/SavedProgress.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/SavedKeys.h"

namespace ll::game {
namespace {

constexpr std::size_t kLongestQuotedText = 40;  // bytes of saved text a log line shows

constexpr std::int32_t kLastBuildIndex = std::numeric_limits<std::int32_t>::max();

}  // namespace

// The integer is asked for first and the text only when there is none, so at most one of the two
// is set.
SavedInt ReadSavedInt(std::string_view key) {
  const KeyValueStore& store = PlayerPrefs::store();
  SavedInt saved;
  saved.number = store.GetInt(key);
  if (!saved.number) saved.text = store.GetString(key);
  return saved;
}

SavedValue ReadSavedGold() {
  const SavedInt saved = ReadSavedInt(kGoldKey);
  if (saved.text) {
    return {0, SavedEntryForLog(kGoldKey) + " holds " + QuotedForLog(*saved.text) +
                   ", not a number; the balance counts as 0"};
  }
  // Marked absent, so a caller can tell a first start from a saved balance of 0.
  if (!saved.number) return {0, {}, true};
  if (*saved.number < 0) {
    return {0, SavedEntryForLog(kGoldKey) + " " + std::to_string(*saved.number) +
                   " is below zero; the balance counts as 0"};
  }
  return {*saved.number, {}};
}

SavedValue ReadSavedLevel() {
  const SavedInt saved = ReadSavedInt(kLevelKey);
  const std::string fallback = "; playing the first level (build index " + std::to_string(kFirstStartLevel) + ")";
  if (saved.text) {
    return {kFirstStartLevel,
            SavedEntryForLog(kLevelKey) + " holds " + QuotedForLog(*saved.text) + ", not a number" + fallback};
  }
  if (!saved.number) return {kFirstStartLevel, {}, true};
  // Every index from the training level on is a level; the main menu and what lies below it
  // are not, and loading them would leave Play doing nothing.
  if (*saved.number < kTrainingBuildIndex) {
    return {kFirstStartLevel,
            SavedEntryForLog(kLevelKey) + " " + std::to_string(*saved.number) + " names no level" + fallback};
  }
  return {*saved.number, {}};
}

SavedUnlock ReadSavedUnlock(std::string_view key) {
  const KeyValueStore& store = PlayerPrefs::store();
  const std::string locked =
      ", not \"" + std::string(kUnlockedValue) + "\" or \"" + kSeenLockedValue + "\"; the character counts as locked";
  if (const std::optional<std::string> text = store.GetString(key)) {
    // The comparison is exact, so "true" or "TRUE" matches neither value and ends up locked with a
    // problem.
    if (*text == kUnlockedValue) return {true, {}};
    if (*text == kSeenLockedValue) return {false, {}};
    return {false, SavedEntryForLog(key) + " holds " + QuotedForLog(*text) + locked};
  }
  if (const std::optional<std::int32_t> number = store.GetInt(key)) {
    return {false, SavedEntryForLog(key) + " holds the number " + std::to_string(*number) + locked};
  }
  return {false, {}};  // never selected, or an entry the store cannot read (the store has said so)
}

// Adding 1 to the largest int32 would overflow, so that level comes back unchanged with a problem;
// 7 simply becomes 8.
SavedValue LevelAfterWin(std::int32_t level) {
  if (level < kLastBuildIndex) return {level + 1, {}};
  return {kLastBuildIndex, SavedEntryForLog(kLevelKey) + " " + std::to_string(level) +
                               " is the last level there is; the win keeps it there"};
}

std::string SavedEntryForLog(std::string_view key) { return "Saved \"" + std::string(key) + '"'; }

std::string QuotedForLog(std::string_view text) {
  // With 41 bytes whose last two form one character, the cut at 40 lands on its second byte and
  // moves back to 39.
  std::size_t shown = std::min(text.size(), kLongestQuotedText);
  // A cut never splits a UTF-8 character.
  while (shown < text.size() && shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xc0) == 0x80) --shown;
  std::string quoted = "\"";
  for (std::size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    quoted += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  quoted += '"';
  if (text.size() > kLongestQuotedText) quoted += " (" + std::to_string(text.size()) + " bytes in all)";
  return quoted;
}

// The flag belongs to the object, not to an entry, so each entry needs its own LoggedOnce; the
// value is returned whether or not anything is logged.
std::int32_t LoggedOnce::operator()(const SavedValue& read) {
  if (!read.problem.empty() && !logged_) {
    logged_ = true;
    Log::Warning(read.problem);
  }
  return read.value;
}

}  // namespace ll::game
