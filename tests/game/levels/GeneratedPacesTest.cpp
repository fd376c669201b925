#include <gtest/gtest.h>

#include <string>

#include "game/headless/PaceCalibration.h"
#include "game/levels/GeneratedPaces.h"
#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelGenerator.h"

namespace ll::test {
namespace {

using game::PaceTable;

TEST(GeneratedPacesTest, ReadsEachSoundLineAndNamesEveryOtherOne) {
  struct Case {
    const char* text;
    PaceTable paces;
    const char* fault;  // a part of the faults; empty: none
  };
  const Case cases[] = {
      {"# note\n14 1.020\n\n15 0.95  # kinder course\n", {{14, 1.02f}, {15, 0.95f}}, ""},
      {"14\t1.1\r\n", {{14, 1.1f}}, ""},
      {"14 1.02\n15 fast\n16 0.99\n", {{14, 1.02f}, {16, 0.99f}}, "paces line 2: not a build index and a pace"},
      {"14 1.02 3\n", {}, "line 1: not a build index"},
      {"14 2.5\n", {}, "a pace from 0.5 to 1.5"},
      {"14 nan\n", {}, "line 1:"},
      {"-3 1.0\n", {}, "line 1:"},
      {"99999999999 1.0\n", {}, "line 1:"},
      {"14 1.0\n14 1.2\n", {{14, 1.0f}}, "line 2: build index 14 named twice; the first pace holds"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string faults;
    EXPECT_EQ(game::ParsePaceTable(c.text, "paces", faults), c.paces);
    if (*c.fault) {
      EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
    } else {
      EXPECT_EQ(faults, "");
    }
  }
}

TEST(GeneratedPacesTest, AWrittenTableReadsBackAsItWas) {
  const PaceTable paces{{14, 1.061f}, {200, 0.877f}, {1000, 1.25f}};
  std::string faults;
  EXPECT_EQ(game::ParsePaceTable(game::WritePaceTable(paces), "paces", faults), paces);
  EXPECT_EQ(faults, "");
}

// A generated level races at its measured pace; one the table leaves out keeps the generator's,
// and an authored level keeps its own file's.
TEST(GeneratedPacesTest, AGeneratedLevelRacesAtItsMeasuredPace) {
  const float authored = game::DescribeLevel(4).level->rivalPace;
  game::UseMeasuredPaces({{20, 1.234f}, {4, 0.6f}});
  EXPECT_FLOAT_EQ(game::DescribeLevel(20).level->rivalPace, 1.234f);
  EXPECT_FLOAT_EQ(game::DescribeLevel(21).level->rivalPace, game::GenerateLevel(21).rivalPace);
  EXPECT_FLOAT_EQ(game::DescribeLevel(4).level->rivalPace, authored);
  game::ForgetMeasuredPaces();
}

TEST(PaceForLeadTest, MovesTheFieldByWhatItsTimeIsOff) {
  struct Case {
    float pace, runnerSeconds, leadNow, leadWanted, expected;
  };
  const Case cases[] = {
      {1.0f, 40.0f, 4.0f, 2.0f, 44.0f / 42.0f},   // the field is 2 s too slow: faster
      {1.0f, 40.0f, -1.0f, 2.0f, 39.0f / 42.0f},  // the field beats the runner: slower
      {0.9f, 40.0f, 2.0f, 2.0f, 0.9f},            // as wanted: unchanged
      {1.4f, 40.0f, 30.0f, 2.0f, 1.5f},           // no faster than a level file allows
      {0.6f, 40.0f, -30.0f, 2.0f, 0.5f},          // nor slower
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(game::PaceForLead(c.pace, c.runnerSeconds, c.leadNow, c.leadWanted), c.expected, 1e-5f)
        << c.pace << " " << c.leadNow;
  }
}

}  // namespace
}  // namespace ll::test
