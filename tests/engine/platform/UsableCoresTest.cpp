#include <gtest/gtest.h>
#include <sched.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/platform/UsableCores.h"

namespace ll::test {
namespace {

// cpu.max as the kernel writes it ("quota period", or "max period" for no quota), and the damaged
// texts a read may meet; part of a CPU keeps a whole worker busy part-time, so it rounds up.
TEST(UsableCoresTest, CpuMaxGrantsItsQuotaOverItsPeriodRoundedUp) {
  struct Case {
    std::string text;
    std::optional<int> cores;
  };
  const Case cases[] = {
      {"400000 100000\n", 4},
      {"150000 100000\n", 2},
      {"50000 100000", 1},
      {"100000 100000", 1},
      {"max 100000\n", std::nullopt},
      {"", std::nullopt},
      {"400000", std::nullopt},
      {"0 100000", std::nullopt},
      {"-1 100000", std::nullopt},
      {"400000 0", std::nullopt},
      {"4e5 100000", std::nullopt},
      {"400000x 100000", std::nullopt},
      {"99999999999999999999 100000", std::nullopt},
      {"9223372036854775807 1", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(CoresOfCpuMax(c.text), c.cores) << "'" << c.text << "'";
}

TEST(UsableCoresTest, CgroupV1QuotaGrantsItsShareAndMinusOneNone) {
  EXPECT_EQ(CoresOfCfsQuota("200000\n", "100000\n"), 2);
  EXPECT_EQ(CoresOfCfsQuota("250000", "100000"), 3);
  EXPECT_EQ(CoresOfCfsQuota("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(CoresOfCfsQuota("", ""), std::nullopt);
}

// A thread held to one CPU (as taskset holds a process) may use one core, however many the
// machine has; the count never exceeds the CPUs the whole process may run on.
TEST(UsableCoresTest, AThreadHeldToOneCpuMayUseOneCore) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  EXPECT_LE(UsableCores(), CPU_COUNT(&allowed));
  EXPECT_GE(UsableCores(), 1);

  int heldCount = 0, heldUsable = 0;
  std::thread held([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return;
    heldCount = AffinityCores();
    heldUsable = UsableCores();
  });
  held.join();
  EXPECT_EQ(heldCount, 1);
  EXPECT_EQ(heldUsable, 1);
}

}  // namespace
}  // namespace ll::test
