#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace ll {
namespace {

TEST(NumberTextTest, ReadsTheWholeTextAsAFloatOrNothing) {
  struct Case {
    std::string text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"3.5", 3.5f}, {"-1", -1.0f}, {"0", 0.0f},   {"2e-3", 2e-3f}, {".5", 0.5f}, {"", {}},
      {" 1", {}},    {"1 ", {}},    {"+1", {}},    {"1e30x", {}},   {"0x10", {}}, {"1e60", {}},
      {"-1e60", {}}, {"abc", {}},   {"1.5.2", {}}, {"-", {}},       {"1,5", {}},  {"12\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatFromText(c.text), c.value) << "'" << c.text << "'";
  }
}

TEST(NumberTextTest, InfinityAndNanAreNumbersTheCallerJudges) {
  ASSERT_TRUE(FloatFromText("inf").has_value());
  EXPECT_TRUE(std::isinf(*FloatFromText("inf")));
  ASSERT_TRUE(FloatFromText("nan").has_value());
  EXPECT_TRUE(std::isnan(*FloatFromText("nan")));
}

}  // namespace
}  // namespace ll
