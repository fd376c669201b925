#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ll::game {

// A web address laid out for a label that cannot scroll: lines of at most `lineLength`
// characters, each ending after the last '/', '?', '&', '=', '.' or '-' that fits, so a reader
// sees where the pieces join; a run with no such mark is cut at the length. Control characters
// show as \xNN, as in the log, so the label never breaks where the address does not.
std::string AddressInLines(std::string_view address, std::size_t lineLength);

}  // namespace ll::game
