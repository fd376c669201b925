/*
 * Forwards reads and writes by key to the store held in the current engine's PrefsState. The store
 * is looked up again on each call, so one put in by UseStore serves the very next access. Defaults
 * are applied here, since a store answers a missing entry with an empty optional.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/prefs/MemoryStore.h"

namespace ll {
namespace {

// The current engine's saved progress: in memory until the app opens the player's file.
struct PrefsState final : EngineSystem {
  std::shared_ptr<KeyValueStore> store = std::make_shared<MemoryStore>();
};

std::shared_ptr<KeyValueStore>& CurrentStore() { return Engine::CurrentSystem<PrefsState>("PlayerPrefs").store; }

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) { return store().HasKey(key); }

std::int32_t PlayerPrefs::GetInt(std::string_view key) { return GetInt(key, 0); }

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return store().GetInt(key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key) { return GetString(key, ""); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<std::string> value = store().GetString(key);
  return value ? std::move(*value) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { store().SetInt(key, value); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }

void PlayerPrefs::Settle() { store().Settle(); }

void PlayerPrefs::UseStore(std::shared_ptr<KeyValueStore> store) {
  // The slot must not become null, because store() dereferences it unchecked. The old store is
  // released here, so a reference taken from store() earlier may dangle afterwards.
  CurrentStore() = store ? std::move(store) : std::make_shared<MemoryStore>();
}

KeyValueStore& PlayerPrefs::store() { return *CurrentStore(); }

}  // namespace ll
