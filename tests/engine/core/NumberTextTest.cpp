/*
 * Checks with tables of texts that FiniteNumber and WholeNumber read a text only when the whole of
 * it is a number that the result type can hold, and return an empty optional otherwise.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

namespace ll::test {
namespace {

TEST(FiniteNumberTest, ReadsOnlyAWholeFiniteDecimalNumber) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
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
    // Ends the test on a mismatch, so c.value is dereferenced below only when it holds a number.
    ASSERT_EQ(read.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (read) {
      EXPECT_FLOAT_EQ(*read, *c.value) << c.text;
    }
  }
}

TEST(NumberTextTest, ReadsOnlyAWholeNumberThatFitsItsType) {
  struct Case {
    const char* text;
    std::optional<int> asInt;
    std::optional<long long> asLong;
  };
  // 99999999999 is above the largest 32-bit int, 2147483647, but fits long long, so only the int
  // reading is empty. Leading zeros are accepted: 007 reads as 7.
  const Case cases[] = {
      {"42", 42, 42},
      {"-3", -3, -3},
      {"007", 7, 7},
      {"99999999999", std::nullopt, 99999999999LL},
      {"", std::nullopt, std::nullopt},
      {"+1", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1x", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeNumber<int>(c.text), c.asInt) << '"' << c.text << '"';
    EXPECT_EQ(WholeNumber<long long>(c.text), c.asLong) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace ll::test
