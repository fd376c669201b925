/*
 * Holds the character prices to what races pay: the goalkeeper is free, the others have distinct
 * prices, and both the first unlock and the whole roster cost a set number of wins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/menu/RosterPrices.h"

namespace ll::game {
namespace {

// What races pay, as the end window awards coins: about 130 for a win.
constexpr double kAverageWinCoins = (100 + 159) / 2.0;
// Two wins pay at most 318 coins and three average ones 388.5, so the cheapest price has to lie
// from 319 to 388.
constexpr int kMostCoinsOfTwoWins = 2 * 159;

TEST(RosterPricesTest, EveryLockedCharacterHasItsOwnRungAndTheGoalkeeperIsFree) {
  std::set<int> prices;
  for (int i = 0; i < kCharacterCount; ++i) {
    const auto id = static_cast<ModelIDs>(i);
    if (id == ModelIDs::goalkeeper) {
      EXPECT_EQ(RosterPrices::Of(id), 0);
      continue;
    }
    EXPECT_TRUE(prices.insert(RosterPrices::Of(id)).second) << "two characters share the price of " << i;
  }
  ASSERT_EQ(prices.size(), static_cast<std::size_t>(kCharacterCount - 1));
  EXPECT_EQ(*prices.begin(), RosterPrices::kFirst);
  // Of N characters N - 1 have a price, which leaves N - 2 steps from the cheapest to the dearest.
  EXPECT_EQ(*prices.rbegin(), RosterPrices::kFirst + RosterPrices::kStep * (kCharacterCount - 2));
}

TEST(RosterPricesTest, TheFirstUnlockTakesAboutThreeWinsAndTheWholeRosterAboutSixty) {
  int cheapest = RosterPrices::Of(ModelIDs::amazon), total = 0;
  for (int i = 0; i < kCharacterCount; ++i) {
    const int price = RosterPrices::Of(static_cast<ModelIDs>(i));
    // The goalkeeper's 0 is skipped, or it would always be the cheapest.
    if (price > 0) cheapest = std::min(cheapest, price);
    total += price;
  }
  EXPECT_GT(cheapest, kMostCoinsOfTwoWins);
  EXPECT_LE(cheapest, 3 * kAverageWinCoins);
  const double wins = total / kAverageWinCoins;
  // At 129.5 coins a win, the total must lie between 7122.5 and 8417.5.
  EXPECT_GT(wins, 55.0);
  EXPECT_LT(wins, 65.0);
}

}  // namespace
}  // namespace ll::game
