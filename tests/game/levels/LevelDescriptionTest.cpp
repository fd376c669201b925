/*
 * Tests the check that a level description has to pass before a race is built on it. One test runs
 * IsWellFormed over the authored levels and over generated ones up to build index 200, and expects
 * a yes. The other takes a generated level that passes, spoils one thing in a copy and expects a
 * no, so a check that accepted everything would fail here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/levels/LevelCatalogue.h"
#include "game/levels/LevelDescription.h"
#include "game/levels/LevelGenerator.h"

namespace ll::test {
namespace {

using game::LevelDescription;

// Every level the game can build, read or generated, is well formed: the race builds on it
// without checking again.
TEST(LevelDescriptionTest, EveryAuthoredAndGeneratedLevelIsWellFormed) {
  for (int index = game::kTrainingBuildIndex; index <= game::kLastAuthoredBuildIndex; ++index) {
    const game::LevelLoadResult level = game::DescribeLevel(index);
    ASSERT_TRUE(level) << level.error;
    EXPECT_TRUE(game::IsWellFormed(*level.level)) << "build index " << index;
  }
  for (int index = game::kLastAuthoredBuildIndex + 1; index <= 200; ++index) {
    EXPECT_TRUE(game::IsWellFormed(game::GenerateLevel(index))) << "build index " << index;
  }
}

// One fault each, in a level that is otherwise well formed.
TEST(LevelDescriptionTest, APieceOfNoSizeOrACheckpointNamingNoPlatformIsCaught) {
  struct Case {
    const char* fault;
    std::function<void(LevelDescription&)> spoil;
  };
  // Sizes are spoiled in three ways: zero, negative and NaN. NaN compares false with every number,
  // so a check written as size <= 0 would let it through.
  const Case cases[] = {
      {"a flat platform", [](LevelDescription& l) { l.platforms.front().size.y = 0.0f; }},
      {"a wall of negative width",
       [](LevelDescription& l) {
         l.sideWalls.push_back({{}, {-1.0f, 1.0f, 1.0f}});
       }},
      {"a platform of unknown length", [](LevelDescription& l) { l.platforms.back().size.z = NAN; }},
      {"a flat ground", [](LevelDescription& l) { l.ground.size.x = 0.0f; }},
      {"a flat finish", [](LevelDescription& l) { l.finish.volumeSize.z = 0.0f; }},
      {"a checkpoint of no size", [](LevelDescription& l) { l.checkpoints.front().volume.size.x = 0.0f; }},
      {"a checkpoint past the platforms",
       [](LevelDescription& l) { l.checkpoints.front().platforms.push_back(static_cast<int>(l.platforms.size())); }},
      {"a checkpoint before the platforms", [](LevelDescription& l) { l.checkpoints.front().platforms.push_back(-1); }},
  };
  const LevelDescription good = game::GenerateLevel(20);
  // If the unspoiled level failed already, each case below would pass for the wrong reason.
  ASSERT_TRUE(game::IsWellFormed(good));
  // The checkpoint cases call front(), which is undefined on an empty vector.
  ASSERT_FALSE(good.checkpoints.empty());
  for (const Case& c : cases) {
    LevelDescription level = good;
    c.spoil(level);
    EXPECT_FALSE(game::IsWellFormed(level)) << c.fault;
  }
}

}  // namespace
}  // namespace ll::test
