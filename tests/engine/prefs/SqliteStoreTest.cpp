#include "engine/prefs/SqliteStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/engine/prefs/SmallDisk.h"

namespace ll::test {
namespace {

// A plain connection of our own, standing for another program (or another copy of the game)
// that opens the same file.
class OtherConnection {
 public:
  explicit OtherConnection(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;
  // What the file holds under the key, read by a connection of its own.
  static int ReadInt(const std::filesystem::path& file, const char* key) {
    OtherConnection reader(file);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(reader.db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
    const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
    sqlite3_finalize(select);
    return value;
  }
  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStoreTest : public PrefsFixture {
 protected:
  std::filesystem::path file = dir / "progress.sqlite";

  // Uses `EXPECT_NE` because a fatal assertion cannot be used in a function that returns a value.
  std::unique_ptr<SqliteStore> Open() {
    auto store = SqliteStore::Open(file);
    EXPECT_NE(store, nullptr);
    return store;
  }

  // Finds the databases that recovery moved aside. Their "-wal" and "-shm" companions are left
  // out, so one recovery counts as one copy.
  std::vector<std::filesystem::path> DamagedCopies() const {
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = item.path().filename().string();
      // `rfind` with position 0 can match only at the start, which makes it a prefix test.
      if (name.rfind("progress.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        found.push_back(item.path());
      }
    }
    return found;
  }

  // A sound store file holding enough entries to span many pages.
  std::string ValidFileBytes() {
    {
      auto store = Open();
      for (int i = 0; i < 300; ++i)
        store->SetString("key" + std::to_string(i), std::string(64, static_cast<char>('a' + i % 26)));
      store->SetInt("Gold", 99);
    }
    std::string bytes = ReadBytes(file);
    std::filesystem::remove(file);
    return bytes;
  }
};

TEST_F(SqliteStoreTest, AReopenedStoreKeepsEveryValue) {
  {
    auto store = Open();
    store->SetInt("Gold", 250);
    store->SetInt("ChoosenCharacter", 7);
    store->SetInt("LevelProgression", 2);
    store->SetInt("LevelProgression", 3);
    store->SetString("Goalkeeper", "True");
    store->SetString("Clown", "False");
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Gold"), 250);
  EXPECT_EQ(store->GetInt("ChoosenCharacter"), 7);
  EXPECT_EQ(store->GetInt("LevelProgression"), 3);
  EXPECT_EQ(store->GetString("Goalkeeper"), "True");
  EXPECT_EQ(store->GetString("Clown"), "False");
  EXPECT_FALSE(store->HasKey("Amazon"));
  EXPECT_EQ(ErrorLines(log), 0);
}

TEST_F(SqliteStoreTest, TheFileIsKeptInWalMode) {
  { Open()->SetInt("Gold", 1); }
  // The temporary store above is gone by now, so the mode is read from a cleanly closed file.
  const std::string header = ReadBytes(file);
  ASSERT_GE(header.size(), 100u);
  // Bytes 18 and 19 are the file format's write and read versions: 2 means WAL.
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

TEST_F(SqliteStoreTest, AProcessKilledRightAfterSetKeepsTheValue) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child opens its own store after the fork, because a SQLite connection must not be carried
  // across one. It leaves by `_exit` or a signal, so the fixture's destructors never run in it and
  // the parent's temp directory stays.
  if (child == 0) {
    auto store = SqliteStore::Open(file);
    if (!store) _exit(3);
    store->SetInt("Gold", 100);
    store->SetString("Boxer", "True");
    store->SetInt("Gold", 4321);
    // SIGKILL cannot be caught, so no destructor gets a chance to finish the save.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tells the intended kill from exit status 3, a store that did not open, and from 4, a signal
  // that did not end the process.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  // The WAL is still there: the child never reached a clean close that would fold it in.
  EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));

  auto store = Open();
  EXPECT_EQ(store->GetInt("Gold"), 4321);
  EXPECT_EQ(store->GetString("Boxer"), "True");
  EXPECT_EQ(ErrorLines(log), 0);
}

constexpr std::uintmax_t kFrameBytes = 4096 + 24;  // a WAL frame: a page and its header

// A player who races all evening: thirty end-of-race counts of a hundred coins, one commit a
// frame. In the frame's pause the store's thread syncs the commit, and every few dozen commits it
// also copies the WAL into the database, so the next commit starts the WAL over from the top: it
// never holds much more than those few dozen commits (without the copies, the game's own thread
// would let it reach 160 pages first).
TEST_F(SqliteStoreTest, ALongSessionOfSyncedCommitsKeepsTheWalSmall) {
  auto store = Open();
  ASSERT_EQ(store->sync(), SqliteSync::Background);
  const std::filesystem::path wal = file.string() + "-wal";
  std::uintmax_t largestWal = 0;
  std::int32_t gold = 0;
  for (int race = 0; race < 30; ++race) {
    for (int coin = 0; coin < 100; ++coin) {
      store->SetInt("Gold", ++gold);
      ASSERT_TRUE(store->WaitUntilDurable()) << "race " << race << " coin " << coin;
      largestWal = std::max(largestWal, std::filesystem::file_size(wal));
    }
  }
  EXPECT_LT(largestWal, 100 * kFrameBytes);
  EXPECT_GT(largestWal, 0u);
  store.reset();
  EXPECT_EQ(Open()->GetInt("Gold"), 3000);
  EXPECT_EQ(ErrorLines(log), 0);
}

// Three thousand commits with no frame between them: the store's thread cannot keep up, so the
// game's own thread copies the WAL once it passes 160 pages. How far past it gets depends on how
// long the store's thread holds its own copy at that moment, so the bound is loose; left to
// SQLite's own threshold the WAL would reach a thousand pages.
TEST_F(SqliteStoreTest, ABurstOfCommitsWithNoFramesBetweenStillBoundsTheWal) {
  auto store = Open();
  for (std::int32_t gold = 1; gold <= 3000; ++gold) store->SetInt("Gold", gold);
  ASSERT_TRUE(store->WaitUntilDurable());
  EXPECT_LT(std::filesystem::file_size(file.string() + "-wal"), 500 * kFrameBytes);
  store.reset();
  EXPECT_EQ(Open()->GetInt("Gold"), 3000);
  EXPECT_EQ(ErrorLines(log), 0);
}

TEST_F(SqliteStoreTest, KeysThatLookLikeSqlAreStoredLiterally) {
  // Quotes, wildcards, a parameter marker and the empty key would each go wrong if keys were
  // pasted into SQL or matched as patterns.
  const std::string keys[] = {"Robert'); DROP TABLE prefs;--", "\"Gold\"", "'", "%", "_", "Gold' OR '1'='1", "?1", ""};
  {
    auto store = Open();
    store->SetInt("Gold", 10);
    // Each key gets its own number, 100 for the first up to 107 for the last, so two keys mixed up
    // would show.
    for (std::size_t i = 0; i < std::size(keys); ++i) store->SetInt(keys[i], static_cast<std::int32_t>(100 + i));
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Gold"), 10);
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<std::int32_t>(100 + i)) << keys[i];
  }
  // As `LIKE` patterns both of these would match "Gold"; as exact keys they were never stored.
  EXPECT_FALSE(store->HasKey("G%"));
  EXPECT_FALSE(store->HasKey("Gol_"));
}

TEST_F(SqliteStoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  // SQLite takes a file of zero length for an empty database, so there is nothing to rescue.
  WriteBytes(file, "");
  auto store = Open();
  store->SetInt("Gold", 5);
  EXPECT_EQ(store->GetInt("Gold"), 5);
  EXPECT_EQ(ErrorLines(log), 0);
  EXPECT_TRUE(DamagedCopies().empty());
}

// `bytes` turns a sound file's contents into damaged ones; some cases ignore the input and make up
// their own.
struct DamageCase {
  const char* name;
  std::function<std::string(const std::string& valid)> bytes;
};

// Works on its own copy and stops at the end of the data, so a range reaching past it is cut
// short.
std::string Scramble(std::string bytes, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  return bytes;
}

// The cases reach different depths. "HeaderCut" keeps 60 of the header's 100 bytes and
// "ScrambledSchema" overwrites bytes 100 to 499, right behind it. "ScrambledPage" hits bytes 8192
// to 12287, the third page, and leaves the header and the first page intact, so opening has to
// look further than those to notice.
const DamageCase kDamageCases[] = {
    {"Garbage", [](const std::string&) { return std::string("this was never a database\n") + std::string(3000, '#'); }},
    {"Zeros", [](const std::string&) { return std::string(8192, '\0'); }},
    {"TruncatedToHalf", [](const std::string& valid) { return valid.substr(0, valid.size() / 2); }},
    {"HeaderCut", [](const std::string& valid) { return valid.substr(0, 60); }},
    {"ScrambledPage", [](const std::string& valid) { return Scramble(valid, 4096 * 2, 4096); }},
    {"ScrambledSchema", [](const std::string& valid) { return Scramble(valid, 100, 400); }},
};

class SqliteStoreDamageTest : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteStoreDamageTest, IsMovedAsideWithItsBytesAndPlayGoesOnInAFreshFile) {
  const std::string damaged = GetParam().bytes(ValidFileBytes());
  WriteBytes(file, damaged);
  // A WAL belongs to its database by name. It has to move along with the damaged file, or the
  // fresh one would find it beside itself.
  WriteBytes(file.string() + "-wal", "left-over wal");

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(ErrorLines(log), 1);
  // The single line has to name both the original path and the copy, so that the moved file can be
  // found.
  const std::string line = FirstErrorLine(log);
  EXPECT_NE(line.find(file.string()), std::string::npos) << line;
  EXPECT_NE(line.find("damaged ("), std::string::npos) << line;

  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadBytes(copies[0]), damaged);
  EXPECT_EQ(ReadBytes(copies[0].string() + "-wal"), "left-over wal");
  EXPECT_NE(line.find(copies[0].string()), std::string::npos) << line;

  // The sound file held Gold = 99 and "key1", so their absence shows that nothing was carried over
  // from the damaged file.
  EXPECT_FALSE(store->HasKey("Gold"));
  EXPECT_FALSE(store->HasKey("key1"));
  store->SetInt("Gold", 42);
  store.reset();
  // Resets the count, so the last check covers only the second opening, which must find the new
  // file sound.
  log.Clear();
  EXPECT_EQ(Open()->GetInt("Gold"), 42);
  EXPECT_EQ(ErrorLines(log), 0);
  EXPECT_EQ(ReadBytes(copies[0]), damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct ForeignDatabase {
  const char* name;
  const char* sql;
  const char* why;  // what the log line says of it
};

constexpr const char* kAnotherProgram = "a database of another program";
constexpr const char* kAnotherLayout = "a prefs table of another layout: ";

// A prefs table the game did not make may take every statement the game sends it and still keep
// other values than the game wrote.
const ForeignDatabase kForeignDatabases[] = {
    {"OurTableInAnotherLayout", "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1)",
     kAnotherLayout},
    {"AnotherProgramsTables", "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('a', '1')",
     kAnotherProgram},
    {"AnotherProgramsEmptyTable", "CREATE TABLE settings (key TEXT)", kAnotherProgram},
    {"OnlyAView", "CREATE VIEW answer AS SELECT 42", kAnotherProgram},
    // Every number written would come back as text.
    {"ValuesKeptAsText",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES ('Gold', '150')",
     "a prefs table of another layout: key TEXT PRIMARY KEY, value TEXT"},
    // Not STRICT: the text "12" would come back as a number.
    {"ValuesTurnedIntoNumbers",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) WITHOUT ROWID;"
     "INSERT INTO prefs VALUES ('Gold', 150)",
     "a prefs table of another layout: key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL WITHOUT ROWID"},
    // Every write would be refused.
    {"AColumnThatMustHoldSomething",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL, owner TEXT NOT NULL) STRICT, WITHOUT "
     "ROWID;"
     "INSERT INTO prefs VALUES ('Gold', 150, 'me')",
     kAnotherLayout},
    {"AColumnOfItsOwn",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL, owner TEXT) STRICT, WITHOUT ROWID;"
     "INSERT INTO prefs VALUES ('Gold', 150, 'me')",
     kAnotherLayout},
    {"Rowids",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT;"
     "INSERT INTO prefs VALUES ('Gold', 150)",
     kAnotherLayout},
};

class SqliteStoreForeignTest : public SqliteStoreTest, public ::testing::WithParamInterface<ForeignDatabase> {};

// Another program's database is never written into: our table in it would change its data.
TEST_P(SqliteStoreForeignTest, IsMovedAsideUntouched) {
  { OtherConnection(file).Exec(GetParam().sql); }
  const std::string original = ReadBytes(file);
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_NE(FirstErrorLine(log).find(std::string("damaged (") + GetParam().why), std::string::npos)
      << FirstErrorLine(log);
  ASSERT_EQ(DamagedCopies().size(), 1u);
  EXPECT_EQ(ReadBytes(DamagedCopies()[0]), original);
  EXPECT_FALSE(store->HasKey("Gold"));
  store->SetInt("Gold", 3);
  store->SetString("LevelProgression", "12");
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Gold"), 3);
  EXPECT_EQ(reopened->GetString("LevelProgression"), "12");
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_EQ(ReadBytes(DamagedCopies()[0]), original);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreForeignTest, ::testing::ValuesIn(kForeignDatabases),
                         [](const auto& param) { return std::string(param.param.name); });

// Setting `user_version` writes a real database without tables or views. Having nothing in it is
// what makes it usable, in contrast to the foreign databases above, of which one holds only an
// empty table.
TEST_F(SqliteStoreTest, ADatabaseWithNoTablesYetIsOurs) {
  { OtherConnection(file).Exec("PRAGMA user_version = 3"); }
  auto store = Open();
  store->SetInt("Gold", 4);
  EXPECT_EQ(store->GetInt("Gold"), 4);
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_EQ(ErrorLines(log), 0);
}

TEST_F(SqliteStoreTest, TwoRecoveriesInARowKeepBothCopies) {
  WriteBytes(file, "first damage" + std::string(600, '1'));
  // Closes the store at once, so the next write replaces a file that nobody holds open.
  Open().reset();
  WriteBytes(file, "second damage" + std::string(600, '2'));
  Open().reset();
  std::vector<std::string> contents;
  // Six characters are enough to tell "first " from "second". The sort is needed because directory
  // iteration has no fixed order.
  for (const auto& copy : DamagedCopies()) contents.push_back(ReadBytes(copy).substr(0, 6));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
  EXPECT_EQ(ErrorLines(log), 2);
}

TEST_F(SqliteStoreTest, APathThatCannotBeOpenedGivesNoStoreAndOneErrorLine) {
  // Such a path is not treated as damage: the directory stays in place and no copy is made.
  std::filesystem::create_directory(file);  // a directory where the file should be
  EXPECT_EQ(SqliteStore::Open(file), nullptr);
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_NE(FirstErrorLine(log).find(file.string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SqliteStoreTest, AWriteRefusedByALockStaysReadableAndIsSavedByTheNextWrite) {
  auto store = Open();
  store->SetInt("Gold", 1);
  {
    OtherConnection other(file);
    // Takes the write lock without changing anything, so the store can still read but its writes
    // are refused until the COMMIT.
    other.Exec("BEGIN IMMEDIATE");
    store->SetInt("Gold", 5);
    EXPECT_EQ(store->GetInt("Gold"), 5);
    store->SetInt("Gold", 6);
    EXPECT_EQ(store->GetInt("Gold"), 6);
    // Two writes were refused, yet only the first is reported.
    EXPECT_EQ(ErrorLines(log), 1);
    other.Exec("COMMIT");
  }
  // Writing another key has to bring the waiting Gold = 6 into the file too.
  store->SetString("Clown", "False");
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Gold"), 6);
  EXPECT_EQ(reopened->GetString("Clown"), "False");
  EXPECT_EQ(ErrorLines(log), 1);
}

// The browser build copies the file into the browser's storage whenever this count moves: a
// refused write must not move it, and the write that finally lands must.
TEST_F(SqliteStoreTest, KeptWritesCountsOnlyCommitsThatReachedTheFile) {
  auto store = Open();
  EXPECT_EQ(store->KeptWrites(), 0u);
  store->SetInt("Gold", 1);
  EXPECT_EQ(store->KeptWrites(), 1u);
  {
    OtherConnection other(file);
    other.Exec("BEGIN IMMEDIATE");
    store->SetInt("Gold", 5);
    EXPECT_EQ(store->KeptWrites(), 1u);
    other.Exec("COMMIT");
  }
  store->SetInt("LevelProgression", 3);
  EXPECT_EQ(store->KeptWrites(), 2u);
  EXPECT_EQ(OtherConnection::ReadInt(file, "Gold"), 5);
}

TEST_F(SqliteStoreTest, AWriteRefusedByALockIsSavedWhenTheStoreCloses) {
  auto store = Open();
  {
    OtherConnection other(file);
    other.Exec("BEGIN IMMEDIATE");
    store->SetInt("Gold", 77);
    // The lock goes before the store closes, and no further write follows, so only the close can
    // save the 77.
    other.Exec("COMMIT");
  }
  store.reset();
  EXPECT_EQ(Open()->GetInt("Gold"), 77);
  EXPECT_EQ(ErrorLines(log), 1);
}

TEST_F(SqliteStoreTest, AValueNoSetCouldWriteReadsAsAbsentWithOneWarningLine) {
  Open()->SetInt("Gold", 1);
  {
    OtherConnection other(file);
    other.Exec("UPDATE prefs SET value = 10000000000 WHERE key = 'Gold'");
    other.Exec("INSERT INTO prefs VALUES ('Hero', x'00ff')");
  }
  auto store = Open();
  EXPECT_TRUE(store->HasKey("Gold"));
  EXPECT_EQ(store->GetInt("Gold"), std::nullopt);
  EXPECT_EQ(store->GetInt("Gold"), std::nullopt);
  EXPECT_EQ(store->GetString("Hero"), std::nullopt);
  EXPECT_EQ(WarningLines(log), 2);
  store->SetInt("Gold", 8);
  EXPECT_EQ(store->GetInt("Gold"), 8);
}

// The save on a disk of its own that the test fills, frees and locks.
class SqliteStoreOnSmallDiskTest : public PrefsFixture {
 protected:
  // Skipping in `SetUp` also keeps the test body from running, so no test fills a disk that isn't
  // its own.
  void SetUp() override {
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small disk here";
  }
  std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(file); }
  // Sorted, so that two listings of the disk can be compared directly.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(disk.root())) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay declared before `file`, whose initialiser uses it. It is also destroyed after
  // `file`.
  SmallDisk disk;
  std::filesystem::path file = disk / "progress.sqlite";
};

TEST_F(SqliteStoreOnSmallDiskTest, ACountOfThousandsOfCoinsFitsOnAOneMegabyteDisk) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  for (std::int32_t gold = 1; gold <= 3000; ++gold) {
    store->SetInt("Gold", gold);
    // Settles 20 times over the 3000 writes. At a page per write, a WAL that only grew would need
    // about 12 MB, far beyond this disk.
    if (gold % 150 == 0) store->Settle();  // the end of a count
  }
  EXPECT_EQ(store->Trouble(), SaveTrouble::None);
  EXPECT_EQ(store->ReadBackInt("Gold"), 3000);
  EXPECT_EQ(ErrorLines(log), 0);
}

// Values the disk refuses stay in play, the player is told once, and the file gets them as soon as
// there is room; until then nothing claims they were saved.
TEST_F(SqliteStoreOnSmallDiskTest, WritesAFullDiskRefusesAreKeptToldOnceAndSavedWhenThereIsRoom) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  store->SetInt("Gold", 10);
  store->Settle();
  // Makes sure 10 is on the disk before it fills, so what follows concerns only the later writes.
  ASSERT_TRUE(store->WaitUntilDurable());
  disk.Fill();
  // Bigger than the WAL the small writes before left: no copy into the database makes room.
  const std::string notes(300 * 1024, 'n');
  store->SetString("Notes", notes);
  for (std::int32_t gold = 11; gold <= 400; ++gold) store->SetInt("Gold", gold);
  store->SetInt("LevelProgression", 5);
  EXPECT_EQ(store->GetInt("Gold"), 400);
  EXPECT_EQ(store->Trouble(), SaveTrouble::DiskFull);
  // Taking the trouble hands it over once; the second call gives nothing although `Trouble` still
  // reports the full disk.
  EXPECT_EQ(store->TakeNewTrouble(), SaveTrouble::DiskFull);
  EXPECT_EQ(store->TakeNewTrouble(), std::nullopt);
  // An empty optional also compares less than 400, so this accepts either an older count or none
  // in the file.
  EXPECT_LT(store->ReadBackInt("Gold"), 400);
  EXPECT_EQ(store->ReadBackInt("LevelProgression"), std::nullopt);
  EXPECT_EQ(ErrorLines(log), 1);

  store->Settle();  // still no room: nothing changes, nothing new is said
  EXPECT_EQ(store->Trouble(), SaveTrouble::DiskFull);
  EXPECT_EQ(ErrorLines(log), 1);

  disk.Free();
  // No new value is set here: settling alone has to write out everything held back, the large text
  // included.
  store->Settle();
  EXPECT_EQ(store->Trouble(), SaveTrouble::None);
  EXPECT_EQ(store->ReadBackInt("Gold"), 400);
  EXPECT_EQ(store->ReadBackInt("LevelProgression"), 5);
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Gold"), 400);
  EXPECT_EQ(reopened->GetInt("LevelProgression"), 5);
  EXPECT_EQ(reopened->GetString("Notes"), notes);
}

// The WAL's file keeps its size when it starts over, so small saves go on fitting into a disk that
// another program filled, with nothing to tell the player.
TEST_F(SqliteStoreOnSmallDiskTest, SmallSavesGoOnFittingIntoTheWalOnADiskThatFilledUp) {
  Open()->SetInt("Gold", 0);  // a save from an earlier session: its pages are all in the file
  auto store = Open();
  ASSERT_NE(store, nullptr);
  // These 20 writes grow the WAL before the disk fills; the 480 that follow have to fit into the
  // space it already takes.
  for (std::int32_t gold = 1; gold <= 20; ++gold) store->SetInt("Gold", gold);
  disk.Fill();
  for (std::int32_t gold = 21; gold <= 500; ++gold) store->SetInt("Gold", gold);
  EXPECT_EQ(store->Trouble(), SaveTrouble::None);
  EXPECT_EQ(store->ReadBackInt("Gold"), 500);
  EXPECT_EQ(ErrorLines(log), 0);
}

// A sound save that the full disk keeps from being opened for writing is read, played with and
// never moved aside as if it were damaged.
TEST_F(SqliteStoreOnSmallDiskTest, ASaveOpenedOnAFullDiskIsReadAndSavedIntoOnceThereIsRoom) {
  Open()->SetInt("Gold", 5);
  disk.Fill();
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Gold"), 5);
  EXPECT_EQ(store->Trouble(), SaveTrouble::DiskFull);
  EXPECT_EQ(ErrorLines(log), 1);
  store->SetInt("Gold", 6);
  EXPECT_EQ(store->GetInt("Gold"), 6);
  // The new 6 lives only in memory while the disk is full; the file still holds 5.
  EXPECT_EQ(store->ReadBackInt("Gold"), 5);
  for (const std::string& name : Names()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;

  disk.Free();
  store->Settle();
  EXPECT_EQ(store->Trouble(), SaveTrouble::None);
  EXPECT_EQ(store->ReadBackInt("Gold"), 6);
  store.reset();
  EXPECT_EQ(Open()->GetInt("Gold"), 6);
}

TEST_F(SqliteStoreOnSmallDiskTest, ASaveInAReadOnlyFolderIsReadAndNothingIsWrittenBesideIt) {
  {
    auto store = Open();
    store->SetInt("Gold", 9);
    store->SetString("Clown", "True");
  }
  // Taken after the clean close, as the listing that must be unchanged at the end: no side files
  // and no moved copy.
  const std::vector<std::string> before = Names();
  if (!disk.MakeReadOnly()) GTEST_SKIP() << "cannot make the disk read-only here";
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Gold"), 9);
  EXPECT_EQ(store->GetString("Clown"), "True");
  EXPECT_EQ(store->Trouble(), SaveTrouble::ReadOnly);
  EXPECT_EQ(ErrorLines(log), 1);
  store->SetInt("Gold", 10);
  // Settling cannot succeed on a read-only disk, so 10 stays in play and the file keeps 9.
  store->Settle();
  EXPECT_EQ(store->GetInt("Gold"), 10);
  EXPECT_EQ(store->ReadBackInt("Gold"), 9);
  store.reset();
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(ErrorLines(log), 2);  // the close says what it could not keep
}

}  // namespace
}  // namespace ll::test
