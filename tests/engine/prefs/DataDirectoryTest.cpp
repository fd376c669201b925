/*
 * Checks how the folder for saved preferences is chosen and what kind of store comes back when
 * that folder or its file cannot be used. A table drives the path choice on its own, without
 * touching the disk. The fixture tests open stores inside a temp directory and use `dynamic_cast`
 * to tell a file store from the in-memory fallback. A fallback must log exactly one error line, a
 * successful open none.
 */
#include "engine/prefs/DataDirectory.h"

#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/SqliteStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace ll::test {
namespace {

// A null input stands for an unset variable; an empty `expected` means no directory could be
// worked out.
struct ResolveCase {
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

// A relative first value counts as unset: "relative/dir" with home "/home/ana" gives the path
// under home. An absolute one wins even when home is null.
const ResolveCase kResolveCases[] = {
    {"/data/xdg", "/home/ana", "/data/xdg/ledgeline"},
    {nullptr, "/home/ana", "/home/ana/.local/share/ledgeline"},
    {"", "/home/ana", "/home/ana/.local/share/ledgeline"},
    {"relative/dir", "/home/ana", "/home/ana/.local/share/ledgeline"},
    {"/data/xdg", nullptr, "/data/xdg/ledgeline"},
    {nullptr, nullptr, ""},
    {nullptr, "", ""},
};

TEST(DataDirectoryTest, DefaultFollowsTheBaseDirectoryRules) {
  for (const ResolveCase& c : kResolveCases) {
    EXPECT_EQ(DataDirectory::Resolve(c.xdgDataHome, c.home), std::filesystem::path(c.expected))
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

class DataDirectoryStoreTest : public PrefsFixture {};

TEST_F(DataDirectoryStoreTest, OpensAFileStoreInANewNestedDirectory) {
  const auto data = dir / "deep";
  // Neither "deep" nor "ledgeline" exists yet, so opening has to create both levels.
  const auto nested = data / "ledgeline";
  {
    auto store = DataDirectory::OpenStore(nested);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    store->SetInt("Gold", 12);
  }
  EXPECT_TRUE(std::filesystem::exists(nested / DataDirectory::kStoreFileName));
  // The first store was destroyed with its block, so 12 can only come from the file.
  EXPECT_EQ(DataDirectory::OpenStore(nested)->GetInt("Gold"), 12);
  EXPECT_EQ(ErrorLines(log), 0);
}

TEST_F(DataDirectoryStoreTest, ADirectoryThatCannotBeMadeFallsBackToMemoryWithOneErrorLine) {
  // A regular file in the way stops even a privileged account from making the directory.
  WriteBytes(dir / "occupied", "not a folder");
  const auto blocked = dir / "occupied" / "ledgeline";
  auto store = DataDirectory::OpenStore(blocked);
  ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_NE(FirstErrorLine(log).find(blocked.string()), std::string::npos) << FirstErrorLine(log);
  store->SetInt("Gold", 3);
  EXPECT_EQ(store->GetInt("Gold"), 3);
  EXPECT_EQ(ReadBytes(dir / "occupied"), "not a folder");
}

TEST_F(DataDirectoryStoreTest, AStoreFileThatCannotBeOpenedFallsBackToMemoryWithOneErrorLine) {
  // A directory occupying the store file's own name lets the folder step succeed and makes only
  // the opening of the file fail.
  std::filesystem::create_directories(dir / "ledgeline" / DataDirectory::kStoreFileName);
  auto store = DataDirectory::OpenStore(dir / "ledgeline");
  EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  EXPECT_EQ(ErrorLines(log), 1);
}

TEST_F(DataDirectoryStoreTest, NoKnownDirectoryFallsBackToMemoryWithOneErrorLine) {
  // The empty path is what `Resolve` yields when neither variable helps.
  auto store = DataDirectory::OpenStore({});
  EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  EXPECT_EQ(ErrorLines(log), 1);
}

}  // namespace
}  // namespace ll::test
