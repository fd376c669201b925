#pragma once
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace ll {

// Numbers read from outside text (recipes, tables, system files, the command line): the whole of
// the text is the number, or there is none.

// A whole number of type T in decimal ("42", "-3" for a signed T), or nothing: no '+', no space,
// nothing after the digits, nothing past T's range.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// A finite decimal number ("-3.5", "2e-1"), or nothing: no sign '+', no space, no hexadecimal, no
// "inf" or "nan", nothing after the number, nothing past a float's range. std::from_chars for
// floats reads the same, where the standard library has it; the browser build's does not.
std::optional<float> FiniteNumber(std::string_view text);

}  // namespace ll
