#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ll {

// A persistent record of named entries, each an integer or a string. Keys are case-sensitive
// and never removed. A store reports no failures to its caller: it keeps every write it can
// and logs what it cannot.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // Whether an entry of that name exists, whatever its type.
  virtual bool HasKey(std::string_view key) const = 0;
  // The integer under the key; empty when absent or when the entry holds a string.
  virtual std::optional<std::int32_t> GetInt(std::string_view key) const = 0;
  // The string under the key; empty when absent or when the entry holds an integer.
  virtual std::optional<std::string> GetString(std::string_view key) const = 0;
  // Creates or overwrites the entry, whatever type it held before.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace ll
