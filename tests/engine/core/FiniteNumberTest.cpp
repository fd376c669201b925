/*
 * Checks with one table which strings FiniteNumber reads as a float and which it turns down by
 * returning an empty optional.
 */
#include "engine/core/FiniteNumber.h"

#include <gtest/gtest.h>

namespace ll::test {
namespace {

TEST(FiniteNumberTest, ReadsOnlyAWholeFiniteDecimalNumber) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // 1e39 is well formed but above the largest float, about 3.4e38, so it comes back empty just
  // like the malformed texts.
  const Case cases[] = {
      {"3.5", 3.5f},         {"-2", -2.0f},           {"0", 0.0f},
      {".5", 0.5f},          {"2e-1", 0.2f},          {"1E2", 100.0f},
      {"", std::nullopt},    {"+1", std::nullopt},    {" 1", std::nullopt},
      {"1 ", std::nullopt},  {"1e30x", std::nullopt}, {"0x10", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt},   {"1e39", std::nullopt},
      {"-", std::nullopt},   {"1.5.2", std::nullopt}, {"--1", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<float> read = FiniteNumber(c.text);
    ASSERT_EQ(read.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (read) {
      EXPECT_FLOAT_EQ(*read, *c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace ll::test
