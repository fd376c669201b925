#pragma once
#include <filesystem>
#include <memory>

#include "engine/prefs/KeyValueStore.h"

namespace ll {

// The folder of the saved progress by the XDG rule, and the store in it. The desktop host keeps the
// progress there; the browser's page points XDG_DATA_HOME at the folder it keeps in IndexedDB.
class DataDirectory {
 public:
  // The store's file name inside the data directory.
  static constexpr const char* kStoreFileName = "progress.sqlite";

  // $XDG_DATA_HOME/ledgeline, else $HOME/.local/share/ledgeline, else the account's home from
  // the password database; empty when none of them is known.
  static std::filesystem::path Default();
  // The same rule over given variable values (null when unset), so it can be checked without
  // touching the environment.
  static std::filesystem::path Resolve(const char* xdgDataHome, const char* home);

  // The game's store in that directory, creating the directory when needed. When no file can be
  // kept there, one error line and a MemoryStore: play goes on, unsaved.
  static std::unique_ptr<KeyValueStore> OpenStore(const std::filesystem::path& directory);
};

}  // namespace ll
