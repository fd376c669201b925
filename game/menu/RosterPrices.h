#pragma once
#include <array>
#include <cstdint>

#include "game/characters/CharacterRoster.h"

namespace ll::game {

// What each character costs to unlock, in coins, by ModelIDs value.
//
// The ladder is cut to how the game pays: a won race brings 100 to 159 coins (about 130), a lost
// one 10 to 14, a watched rewarded advertisement 500. The cheapest character (350) is in reach
// after three wins; each further one costs 20 more, up to 650 for the dearest. The sixteen to buy
// add up to 8000 coins: about 62 won races, or 16 advertisements, or any mix of the two, before
// the whole roster is unlocked. The goalkeeper everyone starts with costs nothing. The order
// mixes cheap and dear across the grid so the first row already offers something to buy.
struct RosterPrices {
  static constexpr std::int32_t kFirst = 350;  // coins, the cheapest locked character
  static constexpr std::int32_t kStep = 20;    // coins between one rung and the next

  // Rung of the ladder per character, ModelIDs order; -1 for the one unlocked from the start.
  static constexpr std::array<int, kCharacterCount> kRung{
      0,   // amazon
      2,   // baseball
      5,   // bioHazzard
      1,   // clown
      3,   // footballer
      8,   // hero
      6,   // karate
      -1,  // goalkeeper
      4,   // repairer
      7,   // volley
      9,   // boxer
      15,  // flatyBoss
      10,  // hockey
      11,  // roller
      12,  // skater
      13,  // skier
      14,  // tennis
  };

  static constexpr std::int32_t Of(ModelIDs id) {
    const int rung = kRung[static_cast<std::size_t>(id)];
    return rung < 0 ? 0 : kFirst + kStep * rung;
  }
};

}  // namespace ll::game
