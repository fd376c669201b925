/*
 * Keeps entries in a map of integer-or-string variants, where a getter for the other type answers
 * empty, as for an absent key. A trouble given at construction does not stop reads or writes; it
 * only makes the read-back calls answer empty.
 */
#include "engine/prefs/MemoryStore.h"

namespace ll {

// The map's `std::less<>` lets `find` compare a string_view directly, without building a string.
bool MemoryStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::optional<std::int32_t> MemoryStore::GetInt(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  return std::nullopt;
}

std::optional<std::string> MemoryStore::GetString(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  return std::nullopt;
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) {
  // Unlike `find`, this needs the map's own key type, hence the string.
  entries_.insert_or_assign(std::string(key), Entry{value});
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), Entry{std::string(value)});
}

std::optional<std::int32_t> MemoryStore::ReadBackInt(std::string_view key) const {
  if (trouble_ != SaveTrouble::None) return std::nullopt;
  return GetInt(key);
}

std::optional<std::string> MemoryStore::ReadBackString(std::string_view key) const {
  if (trouble_ != SaveTrouble::None) return std::nullopt;
  return GetString(key);
}

}  // namespace ll
