/*
 * Compares the current trouble with the last one polled, remembering `None` too, so a returning
 * trouble counts as new.
 */
#include "engine/prefs/KeyValueStore.h"

namespace ll {

std::optional<SaveTrouble> KeyValueStore::TakeNewTrouble() {
  const SaveTrouble now = Trouble();
  if (now == announced_) return std::nullopt;
  announced_ = now;
  if (now == SaveTrouble::None) return std::nullopt;
  return now;
}

}  // namespace ll
