#pragma once
#include <memory>

#include "engine/prefs/KeyValueStore.h"

namespace ll {

// The game's saved progress, read and written by key at the moment a value is needed. Every
// call goes to the current engine's store; until the app chooses one, that is a fresh
// MemoryStore, and it goes with its engine. An entry of the other type reads as absent.
class PlayerPrefs {
 public:
  static bool HasKey(std::string_view key);
  static std::int32_t GetInt(std::string_view key);  // 0 when absent
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
  static std::string GetString(std::string_view key);  // "" when absent
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetString(std::string_view key, std::string_view value);
  // A quiet moment: the store retries what it holds back and tidies its file.
  static void Settle();

  // Replaces the current engine's store; null puts a fresh MemoryStore in its place. The engine
  // shares the store with whoever else holds it (a run that reads the file once its engine is
  // gone); the store closes when the last holder lets go.
  static void UseStore(std::shared_ptr<KeyValueStore> store);
  static KeyValueStore& store();
};

}  // namespace ll
