#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace ll::game {

// `balance` plus `coins`, held within the range a saved balance can take. Only an edited or
// damaged save comes near the limits; there the balance stays at the limit rather than wrapping
// round to a debt (or to a fortune).
inline std::int32_t BalanceAfter(std::int32_t balance, std::int32_t coins) {
  const std::int64_t sum = std::int64_t{balance} + coins;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

}  // namespace ll::game
