/*
 * Parses a float with strtof, checking the text before and the result after.
 */
#include "engine/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ll {

std::optional<float> FiniteNumber(std::string_view text) {
  // Shuts out what strtof itself would accept: leading spaces, "inf", "nan" and the x of
  // hexadecimal.
  if (text.empty() || text.find_first_not_of("0123456789.eE-+") != std::string_view::npos) return std::nullopt;
  if (text.front() == '+') return std::nullopt;
  const std::string copy(text);  // strtof needs the terminating zero
  char* stop = nullptr;
  errno = 0;
  const float value = std::strtof(copy.c_str(), &stop);
  if (stop != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace ll
