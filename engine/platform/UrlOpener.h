#pragma once
#include <memory>
#include <string>

namespace ll {

// Hands a web address to whatever shows it to the player: the desktop's browser, a tab of the
// browser the game runs in; each platform's host installs its own.
// Implementations get addresses that `WebAddress::IsOpenable` accepted.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the address was handed over; the page itself opens later, outside the game.
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace ll
