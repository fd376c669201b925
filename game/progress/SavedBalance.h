#pragma once
#include <cstdint>

#include "game/progress/SavedProgress.h"

namespace ll::game {

// `balance` plus `coins`, held within the range a saved balance can take: from nothing (the game
// never saves a debt; a read counts a negative balance as 0) to the largest 32-bit number. Only
// an edited or damaged save comes near the top; there the balance stays at the limit rather than
// wrapping round to a debt.
std::int32_t BalanceAfter(std::int32_t balance, std::int32_t coins);

// The saved coin balance ("Gold") as one owner (a scene's menu or race interface, a reward) reads
// and changes it. Every change starts from the balance as `ReadSavedGold` reads it (text or a
// debt count as 0) and is held within range; each owner reports a damaged entry once and a held
// change once, so a count of one coin a frame at the limit costs one line, not one a frame.
class SavedBalance {
 public:
  // The balance as the game uses it.
  std::int32_t Read();
  // Saves the balance with `coins` more and returns it.
  std::int32_t AddToBalance(std::int32_t coins);
  // Saves the balance with `coins` fewer and returns it; it never goes below nothing.
  std::int32_t SpendFromBalance(std::int32_t coins);
  // Saves `balance` plus `coins`, held within range and reported as a change is, whatever the
  // save holds now (a count cut short ends where it would have), and returns it. An entry that
  // holds it already is not written again.
  std::int32_t SaveSumOf(std::int32_t balance, std::int32_t coins);

 private:
  std::int32_t SaveChange(std::int64_t coins);
  std::int32_t HeldChange(std::int32_t balance, std::int64_t coins);

  LoggedOnce readLog_;
  bool reportedHeld_ = false;
};

}  // namespace ll::game
