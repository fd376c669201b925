#pragma once
#include <filesystem>

namespace ll {

// One game at a time on a saved progress. Two games on one save would each read the coin
// balance, add their race's coins and write it back, and one of them would lose its coins. The
// lock is the operating system's (flock on a small file beside the save), so it goes with the
// process that holds it however that process ends: a game that was killed never keeps the next
// one out. The holder writes its process id into the file, for the game that is turned away to
// name. Runs that keep their progress in memory (the balance report) take no lock.
class SaveLock {
 public:
  // The lock file's name in the data directory, beside the progress file.
  static constexpr const char* kFileName = "progress.lock";

  enum class State {
    Held,           // this process holds the save until the lock goes
    HeldElsewhere,  // another process holds it: `holder()` names it
    Unavailable,    // no lock file can be kept there (logged once): play goes on unguarded
  };

  // Takes the lock of the save in `directory`, making the directory when it is missing. It is
  // never waited for: a save that another process holds answers HeldElsewhere at once.
  static SaveLock Take(const std::filesystem::path& directory);

  SaveLock(SaveLock&& other) noexcept;
  SaveLock& operator=(SaveLock&& other) noexcept;
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  // Lets the save go.
  ~SaveLock();

  State state() const { return state_; }
  // The process id the holder wrote into the lock file; 0 when it wrote none (a game that was
  // still starting, or a file that some other hand emptied).
  long holder() const { return holder_; }

 private:
  SaveLock(State state, int fd, long holder) : state_(state), fd_(fd), holder_(holder) {}

  State state_;
  int fd_;  // open while Held; the lock lives as long as it does
  long holder_;
};

}  // namespace ll
