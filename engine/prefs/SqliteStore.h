#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <variant>

#include "engine/prefs/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ll {

// How hard a commit waits for the disk. Full is what the game uses; Normal exists so the
// benchmark can show what Full costs.
enum class SqliteSync { Full, Normal };

// Saved progress in one small SQLite file (WAL journal). Every Set is one committed
// transaction that is on disk before the call returns.
class SqliteStore final : public KeyValueStore {
 public:
  // Opens the file, creating it when absent. A damaged file is moved aside with its -wal/-shm
  // companions (never deleted) and an empty store starts in a fresh file, with one error line.
  // Null, with one error line, when no file can be kept there at all.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, SqliteSync sync = SqliteSync::Full);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool HasKey(std::string_view key) const override;
  std::optional<std::int32_t> GetInt(std::string_view key) const override;
  std::optional<std::string> GetString(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;

  const std::filesystem::path& file() const { return file_; }

  struct Connection;

 private:
  // monostate: an entry exists but holds neither type (an outside edit); it reads as absent.
  using Entry = std::variant<std::monostate, std::int32_t, std::string>;

  SqliteStore(std::filesystem::path file, std::unique_ptr<Connection> connection);

  std::optional<Entry> Find(std::string_view key) const;
  std::optional<Entry> Load(std::string_view key) const;
  void Save(std::string_view key, Entry value);
  bool WriteUnsaved();
  bool WriteEntry(const std::string& key, const Entry& value);
  bool Execute(const char* sql);
  void NoteWriteError();

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  // Writes the disk refused (another instance holding the file, a full disk). They stay readable
  // here and go out with the next write that succeeds.
  std::map<std::string, Entry, std::less<>> unsaved_;
  bool failing_ = false;
  std::string writeError_;
  mutable std::set<std::string, std::less<>> reportedBadKeys_;
};

}  // namespace ll
