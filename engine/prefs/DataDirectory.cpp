/*
 * Finds the data folder and opens the saved progress in it. OpenStore returns a store on each of
 * its paths: an unknown folder, a folder that cannot be made and a store that does not open all
 * end in the same memory fallback, which gives Unavailable as its trouble.
 */
#include "engine/prefs/DataDirectory.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/BaseDirectory.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/SqliteStore.h"

namespace ll {
namespace {

constexpr const char* kUnderHome = ".local/share";  // the data directory under the home folder

std::unique_ptr<KeyValueStore> InMemory() { return std::make_unique<MemoryStore>(SaveTrouble::Unavailable); }

}  // namespace

std::filesystem::path DataDirectory::Default() { return BaseDirectory::FromEnvironment("XDG_DATA_HOME", kUnderHome); }

std::filesystem::path DataDirectory::Resolve(const char* xdgDataHome, const char* home) {
  return BaseDirectory::Resolve(xdgDataHome, home, kUnderHome);
}

std::unique_ptr<KeyValueStore> DataDirectory::OpenStore(const std::filesystem::path& directory) {
  if (directory.empty()) {
    Log::Error(
        "No data directory is known (neither XDG_DATA_HOME nor HOME is set); progress is kept in memory for this run");
    return InMemory();
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  // A folder that already exists is no error: create_directories then returns false but leaves
  // `ec` clear, so `ec` is tested and not the result.
  if (ec) {
    Log::Error("Cannot create the data directory " + directory.string() + " (" + ec.message() +
               "); progress is kept in memory for this run");
    return InMemory();
  }
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(directory / kStoreFileName);
  if (!store) return InMemory();
  return store;
}

}  // namespace ll
