#include "engine/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/SqliteStore.h"

namespace ll {
namespace {

constexpr const char* kAppFolder = "ledgeline";

// The base directory rules ignore an empty or relative value, as if it were unset.
bool IsUsableBase(const char* value) { return value && value[0] == '/'; }

const char* HomeFromPasswordDatabase() {
  const passwd* entry = getpwuid(getuid());
  return entry ? entry->pw_dir : nullptr;
}

std::unique_ptr<KeyValueStore> InMemory() { return std::make_unique<MemoryStore>(SaveTrouble::Unavailable); }

}  // namespace

std::filesystem::path DataDirectory::Default() {
  const char* home = std::getenv("HOME");
  return Resolve(std::getenv("XDG_DATA_HOME"), IsUsableBase(home) ? home : HomeFromPasswordDatabase());
}

std::filesystem::path DataDirectory::Resolve(const char* xdgDataHome, const char* home) {
  if (IsUsableBase(xdgDataHome)) return std::filesystem::path(xdgDataHome) / kAppFolder;
  if (IsUsableBase(home)) return std::filesystem::path(home) / ".local" / "share" / kAppFolder;
  return {};
}

std::unique_ptr<KeyValueStore> DataDirectory::OpenStore(const std::filesystem::path& directory) {
  if (directory.empty()) {
    Log::Error(
        "No data directory is known (neither XDG_DATA_HOME nor HOME is set); progress is kept in memory for this run");
    return InMemory();
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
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
