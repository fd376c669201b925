/*
 * Finds free names for damaged files and swaps a file's contents through a scratch file in the
 * same folder. ReplaceFileWhole depends on its order: write, sync, close, rename, then sync the
 * folder. Until the rename succeeds, the old file has not been touched.
 */
#include "engine/prefs/FileKeeping.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace ll {
namespace {

std::string UtcTimestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Companions count too, so a file and its companions can move aside under one stem: with "-wal", a
// leftover "x.damaged-S-wal" rules out "x.damaged-S".
bool TakenWithAny(const std::filesystem::path& candidate, std::initializer_list<std::string_view> companions) {
  if (std::filesystem::exists(candidate)) return true;
  for (std::string_view companion : companions) {
    if (std::filesystem::exists(WithSuffix(candidate, companion))) return true;
  }
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that returns 0 sets no errno, so one is set here for the caller's message.
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

std::filesystem::path FreeDamagedName(const std::filesystem::path& file,
                                      std::initializer_list<std::string_view> companions) {
  const std::string stem = ".damaged-" + UtcTimestamp();
  std::filesystem::path candidate = WithSuffix(file, stem);
  for (int n = 2; TakenWithAny(candidate, companions); ++n)
    candidate = WithSuffix(file, stem + "-" + std::to_string(n));
  return candidate;
}

void SyncDirectory(const std::filesystem::path& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool ReplaceFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  // It sits beside `file` because rename cannot cross file systems. mkstemp replaces the X's in
  // this string, which then names the file to rename or remove.
  std::string scratch = WithSuffix(file, ".new-XXXXXX").string();
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // A full disk may only say so when the data is synced, so the sync counts as part of the write.
  bool kept = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Taken before close, which may overwrite errno; a failing close reports its own reason only if
  // all went well so far.
  if (!kept) error = std::strerror(errno);
  if (::close(fd) != 0 && kept) {
    kept = false;
    error = std::strerror(errno);
  }
  if (kept && std::rename(scratch.c_str(), file.c_str()) != 0) {
    kept = false;
    error = std::strerror(errno);
  }
  if (!kept) {
    ::unlink(scratch.c_str());
    return false;
  }
  // The rename itself reaches the disk only with the folder's entries. A failure here is not
  // reported, as the new contents are already in place.
  SyncDirectory(file.parent_path());
  return true;
}

}  // namespace ll
