#pragma once
#include <memory>
#include <string>

namespace ll {

// Hands a web address to whatever shows it to the player (the system browser on desktop).
// Implementations get addresses that `WebAddress::IsOpenable` accepted.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the address was handed over; the page itself opens later, outside the game.
  virtual bool Open(const std::string& url) = 0;
};

// What shows pages on the system the game was built for: the desktop's browser through
// xdg-open, or a new tab of the browser the game itself runs in.
std::shared_ptr<UrlOpener> SystemUrlOpener();

}  // namespace ll
