/*
 * Writes a distinct number through each kMoves row's member pointer, then checks that tallies read
 * back and add up field by field.
 */
#include "game/racers/Moves.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ll {
namespace {

using game::kMoves;
using game::MoveInfo;
using game::MoveTally;

// Row i of the table holds i + 1: each count names the row it was read through.
MoveTally NumberedByRow() {
  MoveTally m;
  int n = 0;
  for (const MoveInfo& move : kMoves) m.*move.count = ++n;
  return m;
}

// Lists the fields by hand rather than through kMoves, so a count without a row still shows; a new
// count belongs here too.
std::multiset<int> Counts(const MoveTally& m) {
  return {m.jumps, m.climbs, m.wallRuns, m.wallJumps, m.wallSlides, m.hurdles, m.slides, m.vaults, m.boosts, m.falls};
}

TEST(MovesTest, EveryCountHasARowOfItsOwn) {
  std::multiset<int> expected;
  for (int n = 1; n <= static_cast<int>(kMoves.size()); ++n) expected.insert(n);
  // If rows 2 and 5 shared a count, 5 would overwrite 2 and the 2 would be missing.
  EXPECT_EQ(Counts(NumberedByRow()), expected) << "two rows of kMoves share a count, or one count has none";
}

TEST(MovesTest, AddingTalliesAddsEachCountToItsOwn) {
  MoveTally sum = NumberedByRow();
  sum += NumberedByRow();
  sum += MoveTally{.hurdles = 100};
  int n = 0;
  for (const MoveInfo& move : kMoves) {
    ++n;
    // Row 3 expects 3 + 3 = 6, or 106 if it is the hurdles row.
    EXPECT_EQ(sum.*move.count, 2 * n + (move.count == &MoveTally::hurdles ? 100 : 0)) << n;
  }
}

TEST(MovesTest, ReportNamesAreOneWordEachAndDistinct) {
  std::set<std::string> names;
  for (const MoveInfo& move : kMoves) {
    // A null name must be skipped before std::string is built from it.
    if (!move.reportName) continue;
    const std::string name = move.reportName;
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(name.find_first_of(":, ="), std::string::npos) << "the report's moves= field splits on it: " << name;
  }
}

}  // namespace
}  // namespace ll
