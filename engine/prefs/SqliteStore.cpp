#include "engine/prefs/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/FileKeeping.h"

namespace ll {
namespace {

// A second copy of the game may hold the file for a moment; its transactions last well under
// a millisecond, so a longer wait means it is stuck and the write is kept in memory instead.
constexpr int kBusyTimeoutMs = 250;

// STRICT with an ANY column keeps each value exactly as bound: an integer stays an integer and
// the text "12" stays text, so a type mismatch is visible on read.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
// The table that kCreateTable makes, as CheckLayout describes a prefs table.
constexpr std::string_view kOurLayout = "key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL STRICT WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Why the game's commits do not wait for the disk on the frame. In WAL mode a commit with
// synchronous=NORMAL is written to the WAL before Set returns: it is in the operating system's
// hands and survives the game being killed, crashing or being swiped away, which is how a phone
// game usually ends. Only a power cut or a kernel crash can lose it, and only until the WAL is
// synced. synchronous=FULL syncs the WAL inside every commit, and the end of a race commits the
// balance once per frame: measured with BM_FrameWithAddGold (frames at a 60 Hz pace) on the
// desktop build machine under load (ext4 on a virtual disk), a counting frame took a median
// 1.3 ms and a p99 of 16 ms with FULL, against 0.3 and 0.4 ms with no disk at all. Checkpoints
// cost the frame a sync too: the commit that follows one starts the WAL over and syncs its
// header, and with a checkpoint after every commit that was nearly every counting frame (median
// 2.5 ms, p99 28 ms). So the game commits with NORMAL and no checkpoints of its
// own, and a thread of the store's syncs the WAL right after each commit and checkpoints it every
// few dozen commits and whenever the game settles the store: a power cut loses at most the
// commits of the last few milliseconds, the file itself is never damaged by it, and the frame
// waits for the disk only once per few dozen commits.
const char* SynchronousPragma(SqliteSync sync) {
  return sync == SqliteSync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
}

// A failed sync is tried again after this long.
constexpr auto kFlushRetryDelay = std::chrono::milliseconds(100);
// Commits between two copies of the WAL into the database, one page each: the WAL stays under
// about 260 KB, which a nearly full phone still has room for. SQLite's own default, a thousand
// pages, let a long session grow it to 4 MB and fill a small disk with progress that then could
// not be saved at all.
constexpr std::uint64_t kWritesPerCheckpoint = 64;
// Pages of WAL at which the game's own thread copies it into the database: well past the
// flusher's bound, reached only when commits come faster than the flusher can keep up with.
constexpr const char* kGameThreadCheckpoint = "PRAGMA wal_autocheckpoint = 160";
// A WAL that grew past this (a checkpoint a reader held up) is cut back when it starts over.
constexpr const char* kWalSizeLimit = "PRAGMA journal_size_limit = 266240";

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Leaves a cached statement ready for its next use, however the current one ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

enum class OpenFailure { Damaged, Unavailable };

struct OpenError {
  OpenFailure kind;
  std::string reason;
};

// Codes that say the bytes on disk are not a sound store of ours; anything else (no access, a
// read-only place, a lock held elsewhere, a full disk, a disk that fails to write) leaves the
// file alone: moving a sound save aside because the disk had no room would lose it to the player.
OpenFailure Classify(int code) {
  if (code == SQLITE_IOERR_SHORT_READ) return OpenFailure::Damaged;  // a file cut short
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: return OpenFailure::Damaged;
    default: return OpenFailure::Unavailable;
  }
}

OpenError ErrorOf(sqlite3* db, int code) { return {Classify(code), OneLine(sqlite3_errmsg(db))}; }

int BindKey(sqlite3_stmt* statement, std::string_view key) {
  return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Runs one statement to its end; the first row's first column, when there is one, goes to
// firstRow.
int Run(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementHandle statement(raw);
  if (code != SQLITE_OK) return code;
  bool first = true;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (first && firstRow) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
      *firstRow = text ? text : "";
    }
    first = false;
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

struct SqliteStore::Connection {
  DatabaseHandle db;
  StatementHandle select;
  StatementHandle upsert;
};

// Syncs the store's commits to the disk off the game's thread. A commit is durable once the WAL
// file holds it on the disk, so after every write this thread syncs the WAL through a descriptor
// of its own (a sync covers the file, whoever wrote it). Now and then it also copies the WAL
// into the database with a passive checkpoint of its own connection, which never blocks the
// game's reads and writes, so that the WAL stops growing: the game's next commit then starts the
// WAL over, the one commit that syncs on the game's thread (SQLite syncs a fresh WAL header).
class SqliteStore::DiskFlusher {
 public:
  // Null, with the reason, when the file cannot get a second connection or SQLite was built
  // without thread support.
  static std::unique_ptr<DiskFlusher> Start(const std::filesystem::path& file, std::string& error) {
    if (!sqlite3_threadsafe()) {
      error = "this SQLite has no thread support";
      return nullptr;
    }
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle db(raw);
    if (code != SQLITE_OK) {
      error = raw ? OneLine(sqlite3_errmsg(raw)) : "out of memory";
      return nullptr;
    }
    // FULL: a checkpoint syncs the WAL before and the database file after it copies.
    if (Run(db.get(), "PRAGMA synchronous = FULL") != SQLITE_OK) {
      error = OneLine(sqlite3_errmsg(db.get()));
      return nullptr;
    }
    return std::unique_ptr<DiskFlusher>(new DiskFlusher(std::move(db), WithWalSuffix(file)));
  }

  // Whatever was written goes to the disk before the thread ends.
  ~DiskFlusher() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (walFd_ >= 0) ::close(walFd_);
  }
  DiskFlusher(const DiskFlusher&) = delete;
  DiskFlusher& operator=(const DiskFlusher&) = delete;

  // The WAL goes into the database at the next chance, however few commits it holds.
  void CheckpointSoon() {
    {
      std::lock_guard lock(mutex_);
      checkpointRequested_ = true;
    }
    changed_.notify_all();
  }

  // The store committed one more transaction.
  void Written() {
    {
      std::lock_guard lock(mutex_);
      ++written_;
    }
    changed_.notify_all();
  }

  bool WaitUntilDurable() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = written_;
    changed_.wait(lock, [&] { return attempted_ >= target; });
    return durable_ >= target;
  }

  // The first failure since the last call; empty when there was none.
  std::string TakeError() {
    std::lock_guard lock(mutex_);
    return std::exchange(error_, {});
  }

 private:
  DiskFlusher(DatabaseHandle db, std::filesystem::path wal)
      : db_(std::move(db)), wal_(std::move(wal)), thread_([this] { Loop(); }) {}

  static std::filesystem::path WithWalSuffix(const std::filesystem::path& file) {
    std::filesystem::path wal = file;
    wal += "-wal";
    return wal;
  }

  // The WAL keeps its file while any connection is open, ours included; a file of another
  // identity (an outside hand) is opened afresh.
  bool SyncWal(std::string& failure) {
    struct stat now {};
    if (::stat(wal_.c_str(), &now) != 0) {
      failure = wal_.string() + ": " + std::strerror(errno);
      return false;
    }
    if (walFd_ < 0 || now.st_ino != walInode_ || now.st_dev != walDevice_) {
      if (walFd_ >= 0) ::close(walFd_);
      walFd_ = ::open(wal_.c_str(), O_RDONLY | O_CLOEXEC);
      if (walFd_ < 0) {
        failure = wal_.string() + ": " + std::strerror(errno);
        return false;
      }
      walInode_ = now.st_ino;
      walDevice_ = now.st_dev;
    }
    if (::fsync(walFd_) != 0) {
      failure = wal_.string() + ": " + std::strerror(errno);
      return false;
    }
    return true;
  }

  // Whether the whole WAL went into the database; a game read still inside it, or a checkpoint
  // of another program, leaves it for the next time.
  bool Checkpoint() {
    int logFrames = -1, copiedFrames = -1;
    const int code =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    return code == SQLITE_OK && copiedFrames >= logFrames;
  }

  void Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
      changed_.wait(lock, [&] { return stopping_ || attempted_ < written_ || checkpointRequested_; });
      if (attempted_ >= written_ && !checkpointRequested_) return;  // stopping, every write synced or given up on
      const std::uint64_t target = written_;
      const bool checkpointDue = target - checkpointedAt_ >= kWritesPerCheckpoint || checkpointRequested_;
      checkpointRequested_ = false;
      lock.unlock();
      std::string failure;
      const bool synced = SyncWal(failure);
      const bool checkpointed = synced && checkpointDue && Checkpoint();
      lock.lock();
      attempted_ = target;
      if (synced) durable_ = target;
      if (checkpointed) checkpointedAt_ = target;
      if (!synced && error_.empty()) error_ = failure;
      changed_.notify_all();
      if (synced || stopping_) continue;
      // Tried again after a pause, or as soon as there is a new write; once more when stopping.
      changed_.wait_for(lock, kFlushRetryDelay, [&] { return stopping_ || written_ > target; });
      attempted_ = durable_;
    }
  }

  DatabaseHandle db_;
  std::filesystem::path wal_;
  int walFd_ = -1;
  ino_t walInode_ = 0;
  dev_t walDevice_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t written_ = 0;         // commits the store has made
  std::uint64_t attempted_ = 0;       // commits a finished sync attempt covered
  std::uint64_t durable_ = 0;         // commits known to be on the disk
  std::uint64_t checkpointedAt_ = 0;  // commits when the WAL last went into the database
  bool checkpointRequested_ = false;
  bool stopping_ = false;
  std::string error_;
  std::thread thread_;  // last, so it starts once everything above exists
};

namespace {

using ConnectionResult = std::variant<std::unique_ptr<SqliteStore::Connection>, OpenError>;

std::optional<OpenError> CheckIntegrity(sqlite3* db) {
  std::string verdict;
  int code = Run(db, "PRAGMA quick_check(1)", &verdict);
  if (code != SQLITE_OK) return ErrorOf(db, code);
  if (verdict != "ok") return OpenError{OpenFailure::Damaged, "integrity check: " + OneLine(verdict)};
  return std::nullopt;
}

constexpr std::string_view kHeaderMagic{"SQLite format 3\0", 16};
constexpr std::uintmax_t kHeaderSize = 100;

// Garbage, zeros or a cut header are told apart before SQLite opens the file, so nothing it
// does on open (such as resetting a WAL it cannot make sense of) touches bytes that are about
// to be moved aside. An empty file is a new database, not a damaged one.
std::optional<OpenError> CheckHeader(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size == 0 || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  if (size < kHeaderSize) return OpenError{OpenFailure::Damaged, "shorter than a database header"};
  std::string magic(kHeaderMagic.size(), '\0');
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;  // SQLite reports why when it tries
  const std::size_t got = std::fread(magic.data(), 1, magic.size(), in);
  std::fclose(in);
  if (got != magic.size() || magic != kHeaderMagic) return OpenError{OpenFailure::Damaged, "not a database file"};
  return std::nullopt;
}

// A prefs table that the game did not make (kCreateTable) is not written into. Its columns would
// change the game's values (a TEXT column keeps a balance as text, a NUMERIC one turns the text
// "12" into a number), refuse every write (a column of its own that must hold something) or keep
// values that some other program reads; so its file is moved aside like a damaged one.
std::optional<OpenError> CheckLayout(sqlite3* db) {
  constexpr const char* kDescribe =
      "SELECT (SELECT group_concat(column, ', ') FROM (SELECT name || ' ' || type ||"
      " CASE WHEN pk THEN ' PRIMARY KEY' ELSE '' END || CASE WHEN \"notnull\" THEN ' NOT NULL' ELSE '' END ||"
      " CASE WHEN hidden THEN ' HIDDEN' ELSE '' END AS column FROM pragma_table_xinfo('prefs') ORDER BY cid))"
      " || CASE WHEN strict THEN ' STRICT' ELSE '' END || CASE WHEN wr THEN ' WITHOUT ROWID' ELSE '' END"
      " FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs'";
  std::string layout;
  const int code = Run(db, kDescribe, &layout);
  if (code != SQLITE_OK) return ErrorOf(db, code);
  if (layout == kOurLayout) return std::nullopt;
  return OpenError{OpenFailure::Damaged, "a prefs table of another layout: " + OneLine(layout)};
}

// Only reads: the file is not changed until it is known to be a sound store.
std::optional<OpenError> CheckExisting(sqlite3* db) {
  if (auto damage = CheckIntegrity(db)) return damage;
  std::string found;
  int code = Run(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &found);
  if (code != SQLITE_OK) return ErrorOf(db, code);
  if (found.empty()) {
    // A file with no table of ours but tables of its own belongs to some other program: writing
    // our table into it would change that program's data.
    std::string other;
    code = Run(db, "SELECT name FROM sqlite_schema LIMIT 1", &other);
    if (code != SQLITE_OK) return ErrorOf(db, code);
    if (!other.empty()) return OpenError{OpenFailure::Damaged, "a database of another program"};
    return std::nullopt;
  }
  return CheckLayout(db);
}

StatementHandle PrepareCached(sqlite3* db, const char* sql, int& code) {
  sqlite3_stmt* raw = nullptr;
  code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return StatementHandle(raw);
}

ConnectionResult Connect(const std::filesystem::path& file, SqliteSync sync) {
  if (auto damage = CheckHeader(file)) return *damage;
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int code = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  DatabaseHandle db(raw);
  if (code != SQLITE_OK) {
    return OpenError{OpenFailure::Unavailable, raw ? OneLine(sqlite3_errmsg(raw)) : "out of memory"};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Until the file has passed every check, closing must not fold the WAL into it.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  if (auto damage = CheckExisting(db.get())) return *damage;
  if ((code = Run(db.get(), "PRAGMA journal_mode = WAL")) != SQLITE_OK) return ErrorOf(db.get(), code);
  if ((code = Run(db.get(), SynchronousPragma(sync))) != SQLITE_OK) return ErrorOf(db.get(), code);
  if ((code = Run(db.get(), kWalSizeLimit)) != SQLITE_OK) return ErrorOf(db.get(), code);
  if ((code = Run(db.get(), kCreateTable)) != SQLITE_OK) return ErrorOf(db.get(), code);
  if (sqlite3_db_readonly(db.get(), "main") == 1) return OpenError{OpenFailure::Unavailable, "the file is read-only"};

  auto connection = std::make_unique<SqliteStore::Connection>();
  connection->select = PrepareCached(db.get(), kSelect, code);
  if (code != SQLITE_OK) return ErrorOf(db.get(), code);
  connection->upsert = PrepareCached(db.get(), kUpsert, code);
  if (code != SQLITE_OK) return ErrorOf(db.get(), code);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  connection->db = std::move(db);
  return connection;
}

// A file: URI for the path, every byte outside the unreserved set escaped, so no character of a
// folder's name can pass for a URI parameter.
std::string FileUri(const std::filesystem::path& file, std::string_view parameters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  uri += '?';
  uri += parameters;
  return uri;
}

bool HasCommitsInItsWal(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(WithSuffix(file, "-wal"), ec);
  return !ec && size > 0;
}

ConnectionResult ConnectForReading(const std::string& uri) {
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  DatabaseHandle db(raw);
  if (code != SQLITE_OK)
    return OpenError{OpenFailure::Unavailable, raw ? OneLine(sqlite3_errmsg(raw)) : "out of memory"};
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  if (auto damage = CheckExisting(db.get())) return *damage;
  auto connection = std::make_unique<SqliteStore::Connection>();
  connection->select = PrepareCached(db.get(), kSelect, code);
  // A file with no table yet holds nothing: every key reads as absent.
  if (code != SQLITE_OK && !std::string_view(sqlite3_errmsg(db.get())).starts_with("no such table")) {
    return ErrorOf(db.get(), code);
  }
  connection->db = std::move(db);
  return connection;
}

// A sound store that cannot be written (a read-only file or folder, a disk with no room for the
// WAL's index to grow), opened only to read what it holds. When even a read needs a write
// (SQLite grows the WAL index), a file whose WAL holds nothing is read as it stands on the disk;
// one whose WAL holds commits is not read at all, since that would show older progress.
ConnectionResult ConnectReadOnly(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return OpenError{OpenFailure::Unavailable, "no file to read"};
  if (auto damage = CheckHeader(file)) return *damage;
  ConnectionResult shared = ConnectForReading(FileUri(file, "mode=ro"));
  if (std::holds_alternative<std::unique_ptr<SqliteStore::Connection>>(shared) || HasCommitsInItsWal(file)) {
    return shared;
  }
  return ConnectForReading(FileUri(file, "mode=ro&immutable=1"));
}

// Why a sound file could not be opened for writing: a disk with hardly a page free is full.
SaveTrouble TroubleOfUnwritable(const std::filesystem::path& file) {
  constexpr std::uintmax_t kRoomForAWrite = 128 * 1024;  // bytes: the WAL's index and a few commits
  std::error_code ec;
  const std::filesystem::space_info space =
      std::filesystem::space(file.parent_path().empty() ? "." : file.parent_path(), ec);
  if (!ec && space.available < kRoomForAWrite) return SaveTrouble::DiskFull;
  return SaveTrouble::ReadOnly;
}

// The companions move first and keep their suffix after the new name, so the moved file and its
// WAL still open together, and a stale WAL can never be replayed into the fresh file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path target = FreeDamagedName(file, {"-wal"});
  std::error_code ec;
  for (const char* companion : {"-wal", "-shm"}) {
    const std::filesystem::path from = WithSuffix(file, companion);
    if (!std::filesystem::exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(target, companion), ec);
    if (ec) {
      error = from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  SyncDirectory(file.parent_path());
  return target;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file, SqliteSync sync) {
  // No thread can sync in the background; each commit syncs itself, which costs nothing on a
  // file system in memory.
  if (sync == SqliteSync::Background && !sqlite3_threadsafe()) sync = SqliteSync::Full;
  ConnectionResult first = Connect(file, sync);
  if (auto* connection = std::get_if<0>(&first)) {
    return std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(*connection), sync));
  }
  const OpenError& error = std::get<OpenError>(first);
  if (error.kind == OpenFailure::Unavailable) {
    ConnectionResult readOnly = ConnectReadOnly(file);
    if (auto* connection = std::get_if<0>(&readOnly)) {
      Log::Error("Saved progress " + file.string() + " cannot be written (" + error.reason +
                 "); the game plays with the progress it holds, and saves it once the file can be written again");
      auto store = std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(*connection), SqliteSync::ReadOnly));
      store->writableSync_ = sync;
      store->trouble_ = TroubleOfUnwritable(file);
      return store;
    }
    Log::Error("Cannot open saved progress " + file.string() + " (" + error.reason +
               "); progress is kept in memory for this run");
    return nullptr;
  }
  std::string moveError;
  std::optional<std::filesystem::path> moved = MoveAside(file, moveError);
  if (!moved) {
    Log::Error("Saved progress " + file.string() + " is damaged (" + error.reason + ") and could not be moved aside (" +
               moveError + "); progress is kept in memory for this run");
    return nullptr;
  }
  ConnectionResult fresh = Connect(file, sync);
  if (auto* connection = std::get_if<0>(&fresh)) {
    Log::Error("Saved progress " + file.string() + " is damaged (" + error.reason + "); moved it to " +
               moved->string() + " and started with empty progress");
    return std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(*connection), sync));
  }
  Log::Error("Saved progress " + file.string() + " is damaged (" + error.reason + "); moved it to " + moved->string() +
             " but no fresh file could be made (" + std::get<OpenError>(fresh).reason +
             "); progress is kept in memory for this run");
  return nullptr;
}

SqliteStore::SqliteStore(std::filesystem::path file, std::unique_ptr<Connection> connection, SqliteSync sync)
    : file_(std::move(file)), connection_(std::move(connection)), sync_(sync) {
  if (sync_ == SqliteSync::Background) StartDiskFlusher();
  if (sync_ == SqliteSync::ReadOnly) trouble_ = SaveTrouble::ReadOnly;
}

// A file that could only be read when the game started may be writable now (space was freed, the
// folder's permissions mended): the game's writes since then go into it.
bool SqliteStore::TryToWriteAgain() {
  ConnectionResult writable = Connect(file_, writableSync_);
  auto* connection = std::get_if<0>(&writable);
  if (!connection) return false;
  connection_ = std::move(*connection);
  sync_ = writableSync_;
  trouble_ = SaveTrouble::None;
  if (sync_ == SqliteSync::Background) StartDiskFlusher();
  Log::Info("Saved progress " + file_.string() + " can be written again");
  return true;
}

// Without the flusher every commit waits for the disk itself: slower frames, nothing lost.
void SqliteStore::StartDiskFlusher() {
  std::string error;
  flusher_ = DiskFlusher::Start(file_, error);
  // The flusher checkpoints; one on the game's thread would make its next commit sync. The game's
  // thread checkpoints only when the flusher falls far behind (a burst of writes with no frame
  // between them), so that the WAL never outgrows a small disk.
  if (flusher_ && Run(connection_->db.get(), kGameThreadCheckpoint) == SQLITE_OK) return;
  if (flusher_) error = OneLine(sqlite3_errmsg(connection_->db.get()));
  flusher_.reset();
  sync_ = SqliteSync::Full;
  Run(connection_->db.get(), SynchronousPragma(sync_));
  Log::Error("Saved progress " + file_.string() + " cannot be synced in the background (" + error +
             "); every save waits for the disk instead");
}

bool SqliteStore::WaitUntilDurable() {
  if (sync_ == SqliteSync::ReadOnly) return false;
  if (sync_ == SqliteSync::Full) return unsaved_.empty();
  return flusher_ && unsaved_.empty() && flusher_->WaitUntilDurable();
}

// One last try for writes a lock or a full disk refused earlier; after this they are gone.
SqliteStore::~SqliteStore() {
  if (unsaved_.empty()) return;
  if (sync_ == SqliteSync::ReadOnly && (writableSync_ == SqliteSync::ReadOnly || !TryToWriteAgain())) {
    Log::Error("Saved progress " + file_.string() + " closed with " + std::to_string(unsaved_.size()) +
               " unsaved entries (the file cannot be written)");
    return;
  }
  writeError_.clear();
  if (WriteUnsaved()) {
    if (flusher_) flusher_->Written();
    return;
  }
  Log::Error("Saved progress " + file_.string() + " closed with " + std::to_string(unsaved_.size()) +
             " unsaved entries (" + writeError_ + ")");
}

bool SqliteStore::HasKey(std::string_view key) const { return Find(key).has_value(); }

namespace {

// The value of an entry when it holds that type; an absent entry or one of the other type is none.
template <class T, class Entry>
std::optional<T> ValueOf(std::optional<Entry> entry) {
  if (!entry) return std::nullopt;
  if (auto* value = std::get_if<T>(&*entry)) return std::move(*value);
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> SqliteStore::GetInt(std::string_view key) const { return ValueOf<std::int32_t>(Find(key)); }

std::optional<std::string> SqliteStore::GetString(std::string_view key) const {
  return ValueOf<std::string>(Find(key));
}

std::optional<std::int32_t> SqliteStore::ReadBackInt(std::string_view key) const {
  return ValueOf<std::int32_t>(Load(key));
}

std::optional<std::string> SqliteStore::ReadBackString(std::string_view key) const {
  return ValueOf<std::string>(Load(key));
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) { Save(key, Entry{value}); }

void SqliteStore::SetString(std::string_view key, std::string_view value) { Save(key, Entry{std::string(value)}); }

std::optional<SqliteStore::Entry> SqliteStore::Find(std::string_view key) const {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  return Load(key);
}

std::optional<SqliteStore::Entry> SqliteStore::Load(std::string_view key) const {
  sqlite3_stmt* select = connection_->select.get();
  if (!select) return std::nullopt;  // a read-only file with no table yet
  StatementUse use(select);
  if (BindKey(select, key) != SQLITE_OK || sqlite3_step(select) != SQLITE_ROW) return std::nullopt;
  switch (sqlite3_column_type(select, 0)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 stored = sqlite3_column_int64(select, 0);
      if (stored >= std::numeric_limits<std::int32_t>::min() && stored <= std::numeric_limits<std::int32_t>::max()) {
        return Entry{static_cast<std::int32_t>(stored)};
      }
      break;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      return Entry{std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)))};
    }
    default: break;
  }
  // Only an outside edit or a damaged page can leave such a value; the entry is kept on disk
  // untouched but reads as an absent one.
  if (reportedBadKeys_.insert(std::string(key)).second) {
    Log::Warning("Saved progress entry \"" + std::string(key) + "\" in " + file_.string() +
                 " holds neither a 32-bit integer nor a string; it reads as absent");
  }
  return Entry{std::monostate{}};
}

void SqliteStore::Save(std::string_view key, Entry value) {
  unsaved_.insert_or_assign(std::string(key), std::move(value));
  if (sync_ != SqliteSync::ReadOnly) TryWriteUnsaved();
}

void SqliteStore::Settle() {
  if (sync_ == SqliteSync::ReadOnly && (writableSync_ == SqliteSync::ReadOnly || !TryToWriteAgain())) return;
  if (!unsaved_.empty()) TryWriteUnsaved();
  if (flusher_) {
    flusher_->CheckpointSoon();
  } else {
    sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

// A disk with no room for the WAL to grow may still have room in the WAL: once its commits are
// copied into the database, the next commit starts it over from the top and fits. The store's
// own thread may be copying at that moment (the copy is a few pages and a sync), so a busy copy
// is tried again a few times, briefly: this is a full disk's path, never a normal frame's.
bool SqliteStore::WriteUnsavedFoldingWhenFull() {
  constexpr int kFoldAttempts = 5;
  constexpr auto kFoldPause = std::chrono::milliseconds(2);
  if (WriteUnsaved()) return true;
  if (writeTrouble_ != SaveTrouble::DiskFull) return false;
  for (int attempt = 0; attempt < kFoldAttempts; ++attempt) {
    int logFrames = -1, copiedFrames = -1;
    const int code =
        sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (code == SQLITE_OK && logFrames == 0) return false;  // nothing to fold: the disk is full
    if (code == SQLITE_OK && copiedFrames >= logFrames) {
      writeError_.clear();
      return WriteUnsaved();
    }
    if (code != SQLITE_OK && code != SQLITE_BUSY) return false;  // the copy itself needs room
    std::this_thread::sleep_for(kFoldPause);
  }
  return false;
}

void SqliteStore::TryWriteUnsaved() {
  writeError_.clear();
  if (WriteUnsavedFoldingWhenFull()) {
    ++keptWrites_;
    if (trouble_ != SaveTrouble::None) Log::Info("Saved progress is written to " + file_.string() + " again");
    trouble_ = SaveTrouble::None;
    if (flusher_) NoteCommitForTheDisk();
    return;
  }
  if (trouble_ == SaveTrouble::None) {
    Log::Error("Cannot write saved progress to " + file_.string() + " (" + writeError_ +
               "); the values stay in memory and are written at the next save that succeeds");
  }
  trouble_ = writeTrouble_;
}

void SqliteStore::NoteCommitForTheDisk() {
  flusher_->Written();
  const std::string flushError = flusher_->TakeError();
  if (flushError.empty() || reportedFlushError_) return;
  reportedFlushError_ = true;
  Log::Error("Saved progress " + file_.string() + " could not be synced to the disk (" + flushError +
             "); saves survive the game closing but not yet a power cut, and the sync is tried again");
}

// The usual case is one entry: a single upsert in autocommit, one transaction. Entries left over
// from refused writes go out together in one transaction, so they land all or none.
bool SqliteStore::WriteUnsaved() {
  if (unsaved_.size() == 1) {
    if (!WriteEntry(unsaved_.begin()->first, unsaved_.begin()->second)) return false;
    unsaved_.clear();
    return true;
  }
  if (!Execute("BEGIN IMMEDIATE")) return false;
  for (const auto& [key, value] : unsaved_) {
    if (!WriteEntry(key, value)) {
      Run(connection_->db.get(), "ROLLBACK");
      return false;
    }
  }
  if (!Execute("COMMIT")) {
    Run(connection_->db.get(), "ROLLBACK");
    return false;
  }
  unsaved_.clear();
  return true;
}

bool SqliteStore::WriteEntry(const std::string& key, const Entry& value) {
  sqlite3_stmt* upsert = connection_->upsert.get();
  StatementUse use(upsert);
  int code = BindKey(upsert, key);
  if (code == SQLITE_OK) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      code = sqlite3_bind_int(upsert, 2, *number);
    } else {
      const std::string& text = std::get<std::string>(value);
      code = sqlite3_bind_text64(upsert, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  if (code == SQLITE_OK && sqlite3_step(upsert) == SQLITE_DONE) return true;
  NoteWriteError();
  return false;
}

bool SqliteStore::Execute(const char* sql) {
  if (Run(connection_->db.get(), sql) == SQLITE_OK) return true;
  NoteWriteError();
  return false;
}

// Taken at the failure itself: the rollback that follows would put its own message in place.
void SqliteStore::NoteWriteError() {
  if (!writeError_.empty()) return;
  sqlite3* db = connection_->db.get();
  writeError_ = OneLine(sqlite3_errmsg(db));
  switch (sqlite3_extended_errcode(db) & 0xff) {
    case SQLITE_FULL: writeTrouble_ = SaveTrouble::DiskFull; break;
    case SQLITE_READONLY: writeTrouble_ = SaveTrouble::ReadOnly; break;
    default: writeTrouble_ = SaveTrouble::Unavailable; break;
  }
}

}  // namespace ll
