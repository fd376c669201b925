/*
 * Checks an ad unit id by its form alone and words the error for one that fails; a well-formed id
 * may still name no existing unit.
 */
#include "engine/platform/AdUnitId.h"

#include <algorithm>
#include <cctype>

namespace ll::ads {
namespace {

constexpr std::string_view kPrefix = "ca-app-pub-";
constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kUnitDigits = 10;

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool AdUnitId::IsWellFormed(std::string_view adUnitId) {
  // 11 + 16 + 1 + 10 = 38 characters. Settling the length first keeps the slicing and indexing
  // below in range.
  if (adUnitId.size() != kPrefix.size() + kPublisherDigits + 1 + kUnitDigits) return false;
  if (!adUnitId.starts_with(kPrefix)) return false;
  const std::string_view numbers = adUnitId.substr(kPrefix.size());
  return AllDigits(numbers.substr(0, kPublisherDigits)) && numbers[kPublisherDigits] == '/' &&
         AllDigits(numbers.substr(kPublisherDigits + 1));
}

std::string AdUnitId::IllFormedMessage(std::string_view adUnitId) {
  std::string shown;
  // The cast matters: isprint is undefined for negative char values.
  for (char c : adUnitId) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  return "Invalid ad unit id '" + shown + "': expected ca-app-pub-<16 digits>/<10 digits>";
}

}  // namespace ll::ads
