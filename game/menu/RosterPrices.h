#pragma once
#include <array>
#include <cstdint>

#include "game/characters/CharacterRoster.h"

namespace ll::game {

// What each character costs to unlock, in coins, by ModelIDs value.
//
// The ladder is cut to how the game pays: a won race brings 100 to 159 coins (129.5 on average),
// a lost one 10 to 14, a watched rewarded advertisement 500. The cheapest character (350) is in
// reach after three wins (388 coins on average); each further one costs 20 more, up to
// 350 + 15 × 20 = 650 for the dearest. The sixteen to buy add up to 16 × 350 + 20 × (0 + 1 + … +
// 15) = 5600 + 2400 = 8000 coins: about 62 won races (8000 / 129.5), or 16 advertisements, or any
// mix of the two, before the whole roster is unlocked. The goalkeeper everyone starts with costs
// nothing. The prices rise along the roster as the grid shows it, left to right and row by row,
// so the first card is the first to buy and every card after it costs more than the one before.
struct RosterPrices {
  static constexpr std::int32_t kFirst = 350;  // coins, the cheapest locked character
  static constexpr std::int32_t kStep = 20;    // coins between one rung and the next

  // Rung of the ladder of a character: its place in the roster, not counting the goalkeeper; -1
  // for the goalkeeper, who is unlocked from the start.
  static constexpr int RungOf(ModelIDs id) {
    const int place = static_cast<int>(id), free = static_cast<int>(ModelIDs::goalkeeper);
    if (place == free) return -1;
    return place < free ? place : place - 1;
  }

  static constexpr std::int32_t Of(ModelIDs id) {
    const int rung = RungOf(id);
    return rung < 0 ? 0 : kFirst + kStep * rung;
  }
};

}  // namespace ll::game
