#pragma once
#include <optional>
#include <string_view>

namespace ll {

// The whole of `text` as a finite decimal number ("-3.5", "2e-1"), or nothing: no sign '+', no
// space, no hexadecimal, no "inf" or "nan", nothing after the number, nothing past a float's
// range. std::from_chars for floats reads the same, where the standard library has it; the
// browser build's does not.
std::optional<float> FiniteNumber(std::string_view text);

}  // namespace ll
