#include "engine/core/NumberText.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace ll {

std::optional<float> FloatFromText(std::string_view text) {
  // strtof also reads what from_chars refuses: leading space, a '+', "0x" numbers.
  if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\v\f\rxXpP") != std::string_view::npos)
    return std::nullopt;
  const std::string copy(text);  // strtof needs the end of the number marked
  char* stop = nullptr;
  errno = 0;
  const float value = std::strtof(copy.c_str(), &stop);
  if (stop != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace ll
