/*
 * Checks addresses against a short list of schemes and makes them fit for a log line.
 * `RefusalReason` holds the rules and returns the first one broken; `IsOpenable` only asks whether
 * that reason is empty, so verdict and logged reason cannot disagree.
 */
#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ll {
namespace {

struct AllowedScheme {
  std::string_view prefix;  // lower case, including what must follow the scheme name
  bool needsHost;
};

constexpr std::array kAllowedSchemes{
    AllowedScheme{"https://", true},
    AllowedScheme{"http://", true},
    AllowedScheme{"mailto:", false},
};

bool IsControlOrSpace(char c) {
  // Where `char` is signed, a UTF-8 byte such as 0xc3 is negative and would pass for a control
  // character without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7f;
}

// Only `text` is lowered: an upper-case letter in `lowerPrefix` would never match.
bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i]) return false;
  }
  return true;
}

// The host is what follows "//" up to the first '/', '?' or '#'.
bool HasHost(std::string_view afterPrefix) {
  const auto end = afterPrefix.find_first_of("/?#");
  return !afterPrefix.substr(0, end).empty();
}

}  // namespace

std::string WebAddress::RefusalReason(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (std::any_of(url.begin(), url.end(), IsControlOrSpace)) {
    return "the address contains a control character or a space";
  }
  for (const AllowedScheme& scheme : kAllowedSchemes) {
    if (!StartsWithIgnoringCase(url, scheme.prefix)) continue;
    const std::string_view rest = url.substr(scheme.prefix.size());
    if (rest.empty()) return "the address has nothing after its scheme";
    if (scheme.needsHost && !HasHost(rest)) return "the address has no host";
    return {};
  }
  return "only http, https and mailto addresses are opened";
}

std::string WebAddress::Printable(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string printable;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Spaces stay as they are, though `IsControlOrSpace` refuses them; a newline becomes \x0a.
    if (byte < 0x20 || byte == 0x7f) {
      printable += "\\x";
      printable += kHex[byte >> 4];
      printable += kHex[byte & 0xf];
    } else {
      printable += c;
    }
  }
  return printable;
}

bool WebAddress::IsOpenable(std::string_view url) { return RefusalReason(url).empty(); }

}  // namespace ll
