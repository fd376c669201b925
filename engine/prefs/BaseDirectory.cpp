/*
 * Picks a base folder from environment values and appends the game's own folder: FromEnvironment
 * gathers the inputs and Resolve alone decides between them.
 */
#include "engine/prefs/BaseDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace ll {
namespace {

bool IsUsableBase(const char* value) { return value && value[0] == '/'; }

const char* HomeFromPasswordDatabase() {
  // getpwuid may reuse this entry's storage on its next call, so the returned pointer must be used
  // at once, as Resolve does by copying it into a path.
  const passwd* entry = getpwuid(getuid());
  return entry ? entry->pw_dir : nullptr;
}

}  // namespace

std::filesystem::path BaseDirectory::Resolve(const char* xdgHome, const char* home,
                                             const std::filesystem::path& underHome) {
  if (IsUsableBase(xdgHome)) return std::filesystem::path(xdgHome) / kAppFolder;
  if (IsUsableBase(home)) return std::filesystem::path(home) / underHome / kAppFolder;
  return {};
}

std::filesystem::path BaseDirectory::FromEnvironment(const char* xdgVariable, const std::filesystem::path& underHome) {
  const char* home = std::getenv("HOME");
  return Resolve(std::getenv(xdgVariable), IsUsableBase(home) ? home : HomeFromPasswordDatabase(), underHome);
}

}  // namespace ll
