#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "engine/prefs/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ll {

// How a commit reaches the disk.
enum class SqliteSync {
  // What the game uses. Set returns once the commit is in the operating system's hands, so it
  // survives the game being killed or crashing; a thread of the store's own then waits for the
  // disk (a checkpoint, which syncs the WAL), so it also survives a power cut a few
  // milliseconds later. The frame never waits for the disk.
  Background,
  // Set returns only once the disk has the commit: a power cut loses nothing, but every write
  // costs the frame one disk sync (milliseconds on a busy or slow disk).
  Full,
  // Set returns once the operating system has the commit and nothing hurries the disk: a power
  // cut may lose the commits since the last checkpoint. For benchmark comparisons only.
  Normal,
  // Nothing reaches the disk yet: a file that cannot be written is read, and the game's writes
  // stay in memory until Settle finds the file writable. Open chooses it by itself.
  ReadOnly,
};

// Saved progress in one small SQLite file (WAL journal). Every Set is one committed
// transaction that has left the game before the call returns.
class SqliteStore final : public KeyValueStore {
 public:
  // Opens the file, creating it when absent. A damaged file, another program's database, or a
  // prefs table that the store did not make (its columns would change or refuse the values) is
  // moved aside with its -wal/-shm companions (never deleted) and an empty store starts in a
  // fresh file, with one error line. A sound file that cannot be written is read as it is and
  // nothing is saved (SqliteSync::ReadOnly), with one error line. Null, with one error line,
  // when no file can be kept or read there at all.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, SqliteSync sync = SqliteSync::Background);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool HasKey(std::string_view key) const override;
  std::optional<std::int32_t> GetInt(std::string_view key) const override;
  std::optional<std::string> GetString(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  SaveTrouble Trouble() const override { return trouble_; }
  // Retries refused writes and has the WAL copied into the database soon.
  void Settle() override;
  std::uint64_t KeptWrites() const override { return keptWrites_; }
  std::optional<std::int32_t> ReadBackInt(std::string_view key) const override;
  std::optional<std::string> ReadBackString(std::string_view key) const override;

  const std::filesystem::path& file() const { return file_; }
  SqliteSync sync() const { return sync_; }

  // Returns once every write made so far is on the disk, not only in the operating system's
  // cache (false when the disk refused it). At once for Full; Normal has no such promise and
  // also answers at once, false.
  bool WaitUntilDurable();

  struct Connection;
  class DiskFlusher;

 private:
  // monostate: an entry exists but holds neither type (an outside edit); it reads as absent.
  using Entry = std::variant<std::monostate, std::int32_t, std::string>;

  SqliteStore(std::filesystem::path file, std::unique_ptr<Connection> connection, SqliteSync sync);
  void StartDiskFlusher();
  bool TryToWriteAgain();

  std::optional<Entry> Find(std::string_view key) const;
  std::optional<Entry> Load(std::string_view key) const;
  void Save(std::string_view key, Entry value);
  void TryWriteUnsaved();
  bool WriteUnsavedFoldingWhenFull();
  bool WriteUnsaved();
  bool WriteEntry(const std::string& key, const Entry& value);
  bool Execute(const char* sql);
  void NoteWriteError();
  void NoteCommitForTheDisk();

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  SqliteSync sync_;
  SqliteSync writableSync_ = SqliteSync::ReadOnly;  // what a file opened only to read is written with once it can be
  std::unique_ptr<DiskFlusher> flusher_;            // Background only
  bool reportedFlushError_ = false;
  // Writes the disk refused (another instance holding the file, a full disk). They stay readable
  // here and go out with the next write that succeeds.
  std::map<std::string, Entry, std::less<>> unsaved_;
  SaveTrouble trouble_ = SaveTrouble::None;
  std::uint64_t keptWrites_ = 0;
  SaveTrouble writeTrouble_ = SaveTrouble::Unavailable;  // what the last refused write said
  std::string writeError_;
  mutable std::set<std::string, std::less<>> reportedBadKeys_;
};

}  // namespace ll
