#pragma once
#include <string>
#include <string_view>

namespace ll::ads {

// Ad unit identifiers look like "ca-app-pub-<16 digits>/<10 digits>": the network's application
// prefix, the publisher number and the unit number.
class AdUnitId {
 public:
  static bool IsWellFormed(std::string_view adUnitId);
  // The load error message for an ill-formed identifier.
  static std::string IllFormedMessage(std::string_view adUnitId);
};

}  // namespace ll::ads
