#pragma once
#include <map>
#include <variant>

#include "engine/prefs/KeyValueStore.h"

namespace ll {

// Entries kept in memory for as long as the store lives: tests, and the fallback when no file
// can be kept.
class MemoryStore final : public KeyValueStore {
 public:
  using Entry = std::variant<std::int32_t, std::string>;

  MemoryStore() = default;
  // The fallback for a file that cannot be kept: the player is told why nothing is saved.
  explicit MemoryStore(SaveTrouble trouble) : trouble_(trouble) {}

  bool HasKey(std::string_view key) const override;
  std::optional<std::int32_t> GetInt(std::string_view key) const override;
  std::optional<std::string> GetString(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  SaveTrouble Trouble() const override { return trouble_; }
  // A fallback for a file that cannot be kept has no file: nothing reads back from it.
  std::optional<std::int32_t> ReadBackInt(std::string_view key) const override;
  std::optional<std::string> ReadBackString(std::string_view key) const override;

  const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

 private:
  std::map<std::string, Entry, std::less<>> entries_;
  SaveTrouble trouble_ = SaveTrouble::None;
};

}  // namespace ll
