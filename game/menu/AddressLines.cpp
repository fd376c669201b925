#include "game/menu/AddressLines.h"

#include <algorithm>

#include "engine/platform/WebAddress.h"

namespace ll::game {
namespace {

bool JoinsPieces(char c) { return c == '/' || c == '?' || c == '&' || c == '=' || c == '.' || c == '-'; }

bool ContinuesACharacter(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// Where the line starting at `text` ends: after its last joining mark, else at the length (never
// inside a UTF-8 character).
std::size_t LineEnd(std::string_view text, std::size_t lineLength) {
  if (text.size() <= lineLength) return text.size();
  for (std::size_t end = lineLength; end > 0; --end) {
    if (JoinsPieces(text[end - 1])) return end;
  }
  std::size_t end = lineLength;
  while (end > 0 && ContinuesACharacter(text[end])) --end;
  if (end > 0) return end;
  // One character longer than a line keeps a line of its own.
  end = 1;
  while (end < text.size() && ContinuesACharacter(text[end])) ++end;
  return end;
}

}  // namespace

std::string AddressInLines(std::string_view address, std::size_t lineLength) {
  const std::string printable = WebAddress::Printable(address);
  const std::size_t length = std::max<std::size_t>(lineLength, 1);
  std::string_view rest = printable;
  std::string lines;
  while (!rest.empty()) {
    const std::size_t end = LineEnd(rest, length);
    if (!lines.empty()) lines += '\n';
    lines += rest.substr(0, end);
    rest.remove_prefix(end);
  }
  return lines;
}

}  // namespace ll::game
