#pragma once
#include <optional>
#include <string_view>

namespace ll {

// The whole of `text` as a float in plain decimal or exponent notation ("3.5", "-1", "2e-3"),
// or nothing: no leading space or '+', no hexadecimal, nothing after the number, nothing past a
// float's range. The rules of std::from_chars, which the browser build's library lacks for floats.
std::optional<float> FloatFromText(std::string_view text);

}  // namespace ll
