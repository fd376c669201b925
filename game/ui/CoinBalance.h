#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace ll::game {

// `balance` plus `coins`, held within the range a saved balance can take: from nothing (the game
// never saves a debt; a read counts a negative balance as 0) to the largest 32-bit number. Only
// an edited or damaged save comes near the top; there the balance stays at the limit rather than
// wrapping round to a debt.
inline std::int32_t BalanceAfter(std::int32_t balance, std::int32_t coins) {
  const std::int64_t sum = std::int64_t{balance} + coins;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace ll::game
