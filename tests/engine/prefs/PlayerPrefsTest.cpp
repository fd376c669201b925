/*
 * Pins down how the static PlayerPrefs calls behave over whichever store is in use: defaults for
 * absent or wrongly typed entries, switching stores, and values carried from one launch to the
 * next. The calls share one current store, so the fixture builds an Engine for each test, and
 * UseStore replaces that store for the calls that follow. The test that needs a file on disk puts
 * it in the fixture's temp directory.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/SqliteStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace ll::test {
namespace {

class PlayerPrefsTest : public PrefsFixture {
 protected:
  Engine engine;  // its store: a fresh MemoryStore
};

TEST_F(PlayerPrefsTest, AbsentKeysReadAsTheirDefaults) {
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression", 2), 2);
  EXPECT_EQ(PlayerPrefs::GetString("Goalkeeper"), "");
  EXPECT_EQ(PlayerPrefs::GetString("Goalkeeper", "False"), "False");
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));  // reading a default never writes it
}

TEST_F(PlayerPrefsTest, StoredValuesWinOverDefaults) {
  PlayerPrefs::SetInt("LevelProgression", 1);
  PlayerPrefs::SetInt("Gold", 0);
  PlayerPrefs::SetString("Goalkeeper", "True");
  EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression", 2), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold", 50), 0);
  EXPECT_EQ(PlayerPrefs::GetString("Goalkeeper", "False"), "True");
  EXPECT_TRUE(PlayerPrefs::HasKey("Gold"));
}

// Nothing is converted between types: the text "500" read as an int gives 0, or the caller's 9,
// yet HasKey still reports the key as present.
TEST_F(PlayerPrefsTest, AnEntryOfTheOtherTypeReadsAsItsDefault) {
  PlayerPrefs::SetString("Gold", "500");
  PlayerPrefs::SetInt("Skier", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetString("Skier"), "");
  EXPECT_EQ(PlayerPrefs::GetString("Skier", "x"), "x");
  EXPECT_TRUE(PlayerPrefs::HasKey("Gold"));
}

TEST_F(PlayerPrefsTest, CallsGoToTheStoreInUse) {
  auto first = std::make_unique<MemoryStore>();
  // Taken before the move below empties the pointer, and not used once another store has replaced
  // this one.
  MemoryStore& firstStore = *first;
  PlayerPrefs::UseStore(std::move(first));
  PlayerPrefs::SetInt("Gold", 30);
  EXPECT_EQ(firstStore.GetInt("Gold"), 30);
  EXPECT_EQ(&PlayerPrefs::store(), &firstStore);

  PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
}

TEST_F(PlayerPrefsTest, ClearingTheStoreFallsBackToAnEmptyMemoryStore) {
  PlayerPrefs::SetInt("Gold", 30);
  PlayerPrefs::UseStore(nullptr);
  EXPECT_NE(dynamic_cast<MemoryStore*>(&PlayerPrefs::store()), nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
  PlayerPrefs::SetInt("Gold", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 4);
}

TEST_F(PlayerPrefsTest, ACoinCountWrittenEveryFrameSurvivesTheNextLaunch) {
  const auto file = dir / "progress.sqlite";
  PlayerPrefs::UseStore(SqliteStore::Open(file));
  PlayerPrefs::SetInt("Gold", 40);
  // Each pass reads the count back and adds one, so 15 frames on top of 40 give the 55 expected
  // after the reopen.
  for (int frame = 0; frame < 15; ++frame) PlayerPrefs::SetInt("Gold", PlayerPrefs::GetInt("Gold") + 1);
  PlayerPrefs::UseStore(nullptr);  // the app quits

  PlayerPrefs::UseStore(SqliteStore::Open(file));
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 55);
  EXPECT_EQ(ErrorLines(log), 0);
}

}  // namespace
}  // namespace ll::test
