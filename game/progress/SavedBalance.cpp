/*
 * Keeps the saved coin count between 0 and the largest 32-bit number. Adding and spending both
 * become one signed 64-bit change to a freshly read balance, while SaveSumOf starts from the
 * balance its caller passes. Both routes clamp through HeldChange before writing and share its
 * report flag; BalanceAfter clamps the same way but neither saves nor logs.
 */
#include "game/progress/SavedBalance.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/SavedKeys.h"

namespace ll::game {
namespace {

constexpr std::int64_t kMostCoins = std::numeric_limits<std::int32_t>::max();

std::int32_t HeldInRange(std::int64_t sum) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMostCoins));
}

}  // namespace

std::int32_t BalanceAfter(std::int32_t balance, std::int32_t coins) {
  // Widened before the addition, so 2147483647 plus 1 reaches the clamp as 2147483648 instead of
  // overflowing.
  return HeldInRange(std::int64_t{balance} + coins);
}

std::int32_t SavedBalance::Read() { return readLog_(ReadSavedGold()); }

std::int32_t SavedBalance::AddToBalance(std::int32_t coins) { return SaveChange(coins); }

// Negated in 64 bits: spending the most negative amount is the largest addition, not a wrap.
std::int32_t SavedBalance::SpendFromBalance(std::int32_t coins) { return SaveChange(-std::int64_t{coins}); }

std::int32_t SavedBalance::SaveSumOf(std::int32_t balance, std::int32_t coins) {
  const std::int32_t held = HeldChange(balance, coins);
  if (ReadSavedInt(kGoldKey).number != held) PlayerPrefs::SetInt(kGoldKey, held);
  return held;
}

std::int32_t SavedBalance::SaveChange(std::int64_t coins) {
  const std::int32_t held = HeldChange(Read(), coins);
  PlayerPrefs::SetInt(kGoldKey, held);
  return held;
}

std::int32_t SavedBalance::HeldChange(std::int32_t balance, std::int64_t coins) {
  const std::int64_t wanted = balance + coins;
  const std::int32_t held = HeldInRange(wanted);
  // A difference means the clamp cut the change: 30 coins less 50 wants -20 and holds 0.
  if (held != wanted && !reportedHeld_) {
    reportedHeld_ = true;
    const std::string change =
        coins >= 0 ? "take " + std::to_string(coins) + " more coins" : "pay " + std::to_string(-coins) + " coins";
    Log::Error("Coin balance " + std::to_string(balance) + " cannot " + change + "; it stays at " +
               std::to_string(held));
  }
  return held;
}

}  // namespace ll::game
