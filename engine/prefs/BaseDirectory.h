#pragma once
#include <filesystem>

namespace ll {

// The desktop's rule for where a program keeps a kind of file (the XDG base directories): the
// folder a variable such as XDG_DATA_HOME or XDG_CONFIG_HOME names, else one under the home
// folder, each with the game's own folder inside. An empty or relative value counts as unset.
class BaseDirectory {
 public:
  // The game's own folder inside every base directory.
  static constexpr const char* kAppFolder = "ledgeline";

  // `xdgHome`/ledgeline, else `home`/`underHome`/ledgeline; empty when neither is usable. The
  // values as the variables hold them (null when unset), so the rule is checked without touching
  // the environment.
  static std::filesystem::path Resolve(const char* xdgHome, const char* home, const std::filesystem::path& underHome);
  // The same for the variable `xdgVariable` and the account's home: $HOME, else the password
  // database's entry for this account.
  static std::filesystem::path FromEnvironment(const char* xdgVariable, const std::filesystem::path& underHome);
};

}  // namespace ll
