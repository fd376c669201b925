#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace ll::test {
namespace {

// The console marks each line with its level: the browser page sorts lines into console.log,
// console.warn and console.error by these markers, and people grep runs for them.
TEST(LogTest, TheConsoleMarksEveryLineWithItsLevel) {
  struct Case {
    void (*write)(std::string_view);
    LogLevel level;
    const char* printed;
  };
  const Case cases[] = {
      {&Log::Info, LogLevel::Info, "[info] one line\n"},
      {&Log::Warning, LogLevel::Warning, "[warning] one line\n"},
      {&Log::Error, LogLevel::Error, "[error] one line\n"},
  };
  Log::SetConsoleEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    LogCapture log;
    testing::internal::CaptureStderr();
    c.write("one line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, c.level);
    EXPECT_TRUE(log.Contains("one line", c.level));
  }
}

}  // namespace
}  // namespace ll::test
