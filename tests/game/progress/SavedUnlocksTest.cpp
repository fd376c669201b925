#include "game/progress/SavedUnlocks.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

// What an unlock entry may hold, how the game reads it, and what the log line quotes of it
// (nothing: the game wrote it, or nothing is there).
struct UnlockRead {
  const char* name;
  std::optional<StoredEntry> stored;
  bool unlocked;
  const char* quoted;
  friend void PrintTo(const UnlockRead& c, std::ostream* os) { *os << c.name; }
};

const UnlockRead kUnlockReads[] = {
    {"Absent", std::nullopt, false, nullptr},
    {"Bought", std::string("True"), true, nullptr},
    {"SeenLocked", std::string("False"), false, nullptr},
    {"LowerCase", std::string("true"), false, "\"true\""},
    {"UpperCase", std::string("TRUE"), false, "\"TRUE\""},
    {"TrailingSpace", std::string("True "), false, "\"True \""},
    {"LeadingSpace", std::string(" True"), false, "\" True\""},
    {"Empty", std::string(""), false, "\"\""},
    {"Garbage", std::string("garbage"), false, "\"garbage\""},
    {"ControlCharacters", std::string("Tr\nue"), false, "\"Tr?ue\""},
    {"Number", std::int32_t{5}, false, "the number 5"},
    {"NumberOne", std::int32_t{1}, false, "the number 1"},
    {"NegativeNumber", std::int32_t{-3}, false, "the number -3"},
};

class SavedUnlockReadTest : public ::testing::TestWithParam<UnlockRead> {
 protected:
  SavedUnlockReadTest() {
    Log::SetConsoleEnabled(false);
    if (GetParam().stored) SaveEntry("Clown", *GetParam().stored);
  }
  ~SavedUnlockReadTest() override { Log::SetConsoleEnabled(true); }

  Engine engine;  // its store: a fresh MemoryStore
  LogCapture log;
};

TEST_P(SavedUnlockReadTest, OnlyTrueUnlocksAndWhatTheGameNeverWritesIsNamed) {
  const game::SavedUnlock read = game::ReadSavedUnlock("Clown");
  EXPECT_EQ(read.unlocked, GetParam().unlocked);
  if (!GetParam().quoted) {
    EXPECT_EQ(read.problem, "");
  } else {
    EXPECT_EQ(read.problem, std::string("Saved \"Clown\" holds ") + GetParam().quoted +
                                ", not \"True\" or \"False\"; the character counts as locked");
  }
  EXPECT_EQ(HeldEntry("Clown"), GetParam().stored);  // a read leaves the entry as it is
  EXPECT_EQ(ErrorLines(log), 0);                     // the reader's owner logs
}

// An owner reports each entry once, however often it reads it, and leaves it as it is.
TEST_P(SavedUnlockReadTest, AnOwnerReportsAnEntryOnceAndReadsItAlike) {
  game::SavedUnlocks unlocks;
  for (int read = 0; read < 3; ++read) EXPECT_EQ(unlocks.IsUnlocked("Clown"), GetParam().unlocked);
  EXPECT_EQ(WarningLines(log), GetParam().quoted ? 1 : 0);
  EXPECT_EQ(HeldEntry("Clown"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Entries, SavedUnlockReadTest, ::testing::ValuesIn(kUnlockReads),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SavedUnlocksTest, EachEntryIsReportedOnItsOwn) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  LogCapture log;
  PlayerPrefs::SetString("Clown", "true");
  PlayerPrefs::SetInt("Goalkeeper", 5);
  PlayerPrefs::SetString("Hero", "True");
  game::SavedUnlocks unlocks;
  for (int read = 0; read < 2; ++read) {
    EXPECT_FALSE(unlocks.IsUnlocked("Clown"));
    EXPECT_FALSE(unlocks.IsUnlocked("Goalkeeper"));
    EXPECT_TRUE(unlocks.IsUnlocked("Hero"));
  }
  EXPECT_EQ(WarningLines(log), 2);
  EXPECT_EQ(WarningLines(log, "\"Clown\""), 1);
  EXPECT_EQ(WarningLines(log, "\"Goalkeeper\""), 1);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace ll::test
