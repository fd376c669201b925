#include "engine/prefs/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace ll {
namespace {

// A game that has just taken the lock writes its id a moment later; the one turned away waits
// this long at most to read it.
constexpr int kHolderReadAttempts = 100;
constexpr auto kHolderReadPause = std::chrono::milliseconds(5);

void LogUnguarded(const std::filesystem::path& file, const std::string& reason) {
  Log::Error("Cannot lock the saved progress with " + file.string() + " (" + reason +
             "); a second copy of the game on the same progress would not be kept out");
}

// Close on exec: a program the game starts (the browser it opens a page in) must not inherit the
// lock and keep the next game out after this one has ended.
int OpenLockFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0 || errno == EISDIR) return fd;
  // A folder that cannot be written: a lock file already there still locks.
  return ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
}

bool IsRegularFile(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

void WriteHolder(int fd) {
  const std::string id = std::to_string(static_cast<long>(::getpid())) + "\n";
  // A lock file that could only be opened to read keeps the lock without naming its holder.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
  }
}

// The id in the lock file, 0 when none was written in time.
long ReadHolder(int fd) {
  for (int attempt = 0; attempt < kHolderReadAttempts; ++attempt) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got > 0) {
      char* end = nullptr;
      const long id = std::strtol(text, &end, 10);
      if (end != text && *end == '\n' && id > 0) return id;
    }
    std::this_thread::sleep_for(kHolderReadPause);
  }
  return 0;
}

}  // namespace

SaveLock SaveLock::Take(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  const std::filesystem::path file = directory / kFileName;
  const int fd = OpenLockFile(file);
  if (fd < 0) {
    LogUnguarded(file, std::strerror(errno));
    return {State::Unavailable, -1, 0};
  }
  if (!IsRegularFile(fd)) {
    ::close(fd);
    LogUnguarded(file, "not a file");
    return {State::Unavailable, -1, 0};
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    WriteHolder(fd);
    return {State::Held, fd, static_cast<long>(::getpid())};
  }
  const int error = errno;
  if (error == EWOULDBLOCK) {
    const long holder = ReadHolder(fd);
    ::close(fd);
    return {State::HeldElsewhere, -1, holder};
  }
  ::close(fd);
  LogUnguarded(file, std::strerror(error));  // a file system without locks
  return {State::Unavailable, -1, 0};
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), holder_(other.holder_) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    state_ = other.state_;
    fd_ = std::exchange(other.fd_, -1);
    holder_ = other.holder_;
  }
  return *this;
}

// Closing the file lets the lock go; the file stays, for the next game to lock and write into.
SaveLock::~SaveLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace ll
