#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace ll::test {

// A saved entry as an edited or damaged file may hold it: an integer, or text where the game
// keeps an integer.
using StoredEntry = std::variant<std::int32_t, std::string>;

inline void SaveEntry(const char* key, const StoredEntry& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    PlayerPrefs::SetInt(key, *number);
  } else {
    PlayerPrefs::SetString(key, std::get<std::string>(value));
  }
}

// What the current store holds under the key, of either type; nullopt when nothing.
inline std::optional<StoredEntry> HeldEntry(const char* key) {
  if (std::optional<std::int32_t> number = PlayerPrefs::store().GetInt(key)) return StoredEntry{*number};
  if (std::optional<std::string> text = PlayerPrefs::store().GetString(key)) return StoredEntry{*text};
  return std::nullopt;
}

inline std::string Describe(const StoredEntry& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  return "text \"" + std::get<std::string>(value) + "\"";
}

// Lines captured at `level`, all of them or those that mention `word`.
inline int LinesAt(LogLevel level, const LogCapture& log, const std::string& word = {}) {
  int count = 0;
  for (const LogLine& line : log.lines()) {
    count += line.level == level && line.text.find(word) != std::string::npos ? 1 : 0;
  }
  return count;
}
inline int ErrorLines(const LogCapture& log, const std::string& word = {}) {
  return LinesAt(LogLevel::Error, log, word);
}
// A damaged saved entry or settings file is read past with a warning.
inline int WarningLines(const LogCapture& log, const std::string& word = {}) {
  return LinesAt(LogLevel::Warning, log, word);
}

}  // namespace ll::test
