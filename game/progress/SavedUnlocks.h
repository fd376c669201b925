#pragma once
#include <set>
#include <string>
#include <string_view>

#include "game/progress/SavedProgress.h"

namespace ll::game {

// The characters' unlock entries as one owner (the main menu) reads them, as `ReadSavedUnlock`
// does. An entry that holds what the game never writes there is reported the first time this
// owner reads it, and never rewritten: the menu reads every entry as it draws the roster and
// again at every selection, which would otherwise cost a line each time.
class SavedUnlocks {
 public:
  bool IsUnlocked(std::string_view key);

 private:
  std::set<std::string, std::less<>> reported_;
};

}  // namespace ll::game
