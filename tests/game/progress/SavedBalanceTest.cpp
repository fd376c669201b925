#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/SavedBalance.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();

class SavedBalanceTest : public ::testing::Test {
 protected:
  SavedBalanceTest() { Log::SetConsoleEnabled(false); }
  ~SavedBalanceTest() override { Log::SetConsoleEnabled(true); }

  Engine engine;  // its store: a fresh MemoryStore
  LogCapture log;
};

enum class Change { Add, Spend };

struct BalanceCase {
  std::optional<StoredEntry> saved;  // nothing saved: a first start
  Change change;
  std::int32_t coins;
  std::int32_t balanceAfter;
  int warningLines;  // a damaged entry says so once
  int errorLines;    // and so does a change that was held
};

// The saved file's own spelling of the balance: the game must go on finding old saves' coins.
std::optional<StoredEntry> SavedGold() { return HeldEntry("Gold"); }

TEST_F(SavedBalanceTest, ChangesTheSavedBalanceWithinRangeAndSaysWhenItHeldIt) {
  const BalanceCase cases[] = {
      {std::nullopt, Change::Add, 500, 500, 0, 0},
      {std::nullopt, Change::Spend, 1, 0, 0, 1},
      {StoredEntry{100}, Change::Add, 50, 150, 0, 0},
      {StoredEntry{100}, Change::Spend, 30, 70, 0, 0},
      {StoredEntry{100}, Change::Spend, 100, 0, 0, 0},
      {StoredEntry{100}, Change::Spend, 101, 0, 0, 1},
      {StoredEntry{100}, Change::Add, -101, 0, 0, 1},
      {StoredEntry{kMost - 10}, Change::Add, 10, kMost, 0, 0},
      {StoredEntry{kMost - 10}, Change::Add, 11, kMost, 0, 1},
      {StoredEntry{kMost}, Change::Add, kMost, kMost, 0, 1},
      {StoredEntry{5}, Change::Add, kLeast, 0, 0, 1},
      {StoredEntry{5}, Change::Spend, kLeast, kMost, 0, 1},  // the largest refund, not a wrap
      {StoredEntry{kMost}, Change::Spend, kMost, 0, 0, 0},
      {StoredEntry{-40}, Change::Add, 10, 10, 1, 0},  // a debt is read as nothing
      {StoredEntry{-40}, Change::Spend, 10, 0, 1, 1},
      {StoredEntry{std::string("lots")}, Change::Add, 10, 10, 1, 0},  // text is read as nothing
      {StoredEntry{std::string("12")}, Change::Add, 10, 10, 1, 0},    // even text of a number
      {StoredEntry{std::string("")}, Change::Spend, 1, 0, 1, 1},
  };
  for (const BalanceCase& c : cases) {
    PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
    if (c.saved) SaveEntry("Gold", *c.saved);
    log.Clear();
    game::SavedBalance balance;
    const std::int32_t returned =
        c.change == Change::Add ? balance.AddToBalance(c.coins) : balance.SpendFromBalance(c.coins);
    const std::string label = (c.saved ? Describe(*c.saved) : "nothing") +
                              (c.change == Change::Add ? " add " : " spend ") + std::to_string(c.coins);
    EXPECT_EQ(returned, c.balanceAfter) << label;
    EXPECT_EQ(SavedGold(), std::optional<StoredEntry>(c.balanceAfter)) << label;
    EXPECT_EQ(WarningLines(log), c.warningLines) << label;
    EXPECT_EQ(ErrorLines(log), c.errorLines) << label;
  }
}

// The race counts one coin a frame: at the limit that is one line for the whole count.
TEST_F(SavedBalanceTest, ACountHeldAtTheLimitSaysSoOnce) {
  PlayerPrefs::SetInt("Gold", kMost - 2);
  game::SavedBalance balance;
  for (int coin = 0; coin < 50; ++coin) balance.AddToBalance(1);
  EXPECT_EQ(SavedGold(), std::optional<StoredEntry>(kMost));
  EXPECT_EQ(ErrorLines(log, "cannot take 1 more coins"), 1);
  EXPECT_EQ(ErrorLines(log), 1);
}

// A damaged entry is reported once however often its owner reads it, and mended by the change.
TEST_F(SavedBalanceTest, ADamagedEntryIsReportedOnceAndReplacedByTheChange) {
  PlayerPrefs::SetString("Gold", "??");
  game::SavedBalance balance;
  EXPECT_EQ(balance.Read(), 0);
  EXPECT_EQ(balance.Read(), 0);
  EXPECT_EQ(SavedGold(), std::optional<StoredEntry>(std::string("??")));  // a read changes nothing
  EXPECT_EQ(balance.AddToBalance(7), 7);
  EXPECT_EQ(balance.Read(), 7);
  EXPECT_EQ(WarningLines(log, "not a number"), 1);
}

// Leaving the end window saves the balance the count would have reached, whatever it left.
TEST_F(SavedBalanceTest, TheSumSavedOnLeavingReplacesWhatTheCountLeft) {
  PlayerPrefs::SetString("Gold", "half counted");
  game::SavedBalance balance;
  EXPECT_EQ(balance.SaveSumOf(300, 140), 440);
  EXPECT_EQ(SavedGold(), std::optional<StoredEntry>(440));
  EXPECT_EQ(balance.SaveSumOf(kMost - 1, 140), kMost);
  EXPECT_EQ(balance.SaveSumOf(kMost - 1, 140), kMost);
  EXPECT_EQ(SavedGold(), std::optional<StoredEntry>(kMost));
  EXPECT_EQ(ErrorLines(log, "cannot take 140 more coins"), 1);
}

}  // namespace
}  // namespace ll::test
