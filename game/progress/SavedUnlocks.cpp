/*
 * Answers whether a character is unlocked by a fresh read, remembering the keys whose problem it
 * has logged.
 */
#include "game/progress/SavedUnlocks.h"

#include "engine/core/Log.h"

namespace ll::game {

bool SavedUnlocks::IsUnlocked(std::string_view key) {
  const SavedUnlock read = ReadSavedUnlock(key);
  if (!read.problem.empty() && !reported_.contains(key)) {
    reported_.emplace(key);
    Log::Warning(read.problem);
  }
  return read.unlocked;
}

}  // namespace ll::game
