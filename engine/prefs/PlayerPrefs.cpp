/*
 * Passes static calls on to one process-wide store and fills in defaults for absent entries. Each
 * call fetches the store afresh, so a store set by `UseStore` serves from the next call on.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryStore.h"

namespace ll {
namespace {

std::unique_ptr<KeyValueStore>& CurrentStore() {
  // Built on the first call, so prefs work even before the app has chosen a store.
  static std::unique_ptr<KeyValueStore> current = std::make_unique<MemoryStore>();
  return current;
}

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

void PlayerPrefs::UseStore(std::unique_ptr<KeyValueStore> store) {
  // The old store is destroyed here, which ends any reference taken earlier from `store()`. The
  // pointer is never left null, because `store()` dereferences it unchecked.
  CurrentStore() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

KeyValueStore& PlayerPrefs::store() { return *CurrentStore(); }

}  // namespace ll
