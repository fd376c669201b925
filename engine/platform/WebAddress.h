#pragma once
#include <string>
#include <string_view>

namespace ll {

// The addresses the game may hand to the system: web pages and mail links only, so a damaged
// setting can never make the browser run a file, a script or a custom app link.
class WebAddress {
 public:
  // True for http://host…, https://host… and mailto:… with no control characters or spaces.
  static bool IsOpenable(std::string_view url);
  // Why `url` is refused, for the log; empty when it is accepted.
  static std::string RefusalReason(std::string_view url);
  // `url` with control characters written as \xNN, so a log line stays one line.
  static std::string Printable(std::string_view url);
};

}  // namespace ll
