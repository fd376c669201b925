#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "game/headless/BalanceReport.h"

namespace ll::test {
namespace {

// A spread of generated build indices, from the first past the authored levels to far out where
// the difficulty has long stopped rising.
constexpr int kSampleIndices[] = {14, 30, 109, 177, 260, 404, 555, 723, 888, 1000};
constexpr std::uint64_t kSeeds[] = {1, 2};

// A generated course is fair: the expert wins it, but not by a distance that leaves the field out
// of the race. The median of single races runs a little above the report's median of level means.
TEST(GeneratedLevelBalanceTest, TheExpertWinsEverySampledLevelByACloseMargin) {
  Log::SetConsoleEnabled(false);
  std::vector<float> margins;
  for (int level : kSampleIndices) {
    for (std::uint64_t seed : kSeeds) {
      const game::HeadlessRaceResult expert =
          game::PlayHeadlessRace(game::BalanceRaceOptions(level, seed, game::PlayerModel::Expert));
      ASSERT_TRUE(expert.loaded) << "level " << level;
      EXPECT_TRUE(expert.finished) << "level " << level << " seed " << seed;
      EXPECT_EQ(expert.place, 1) << "level " << level << " seed " << seed;
      EXPECT_GE(expert.raceSeconds, 25.0f) << "level " << level << " seed " << seed;
      EXPECT_LE(expert.raceSeconds, 90.0f) << "level " << level << " seed " << seed;
      if (expert.finished) margins.push_back(expert.margin);
    }
  }
  Log::SetConsoleEnabled(true);
  ASSERT_FALSE(margins.empty());
  std::nth_element(margins.begin(), margins.begin() + margins.size() / 2, margins.end());
  const float median = margins[margins.size() / 2];
  EXPECT_GE(median, 0.5f);
  EXPECT_LE(median, 3.5f);
}

}  // namespace
}  // namespace ll::test
