#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/headless/BalanceReport.h"
#include "game/levels/LevelCatalogue.h"
#include "game/runner/PlayerScript.h"

namespace ll::test {
namespace {

// What a level's course promises: a climb for every wall across the whole course and a wall
// run for every side wall.
struct Promise {
  int climbs = 0, wallRuns = 0;
};

Promise PromiseOf(int buildIndex) {
  const game::LevelLoadResult level = game::DescribeLevel(buildIndex);
  Promise promise;
  if (!level) return promise;
  for (const game::CourseBox& wall : level.level->frontWalls) {
    bool acrossTheCourse = false;
    for (const game::CourseBox& p : level.level->platforms) {
      const bool under = std::abs(p.center.z - wall.center.z) < p.size.z * 0.5f + 1.5f;
      acrossTheCourse = acrossTheCourse || (under && wall.size.x >= p.size.x - 0.01f);
    }
    promise.climbs += acrossTheCourse ? 1 : 0;
  }
  promise.wallRuns = static_cast<int>(level.level->sideWalls.size());
  return promise;
}

class ContestTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  static game::HeadlessRaceResult Race(int level, game::PlayerModel player, std::uint64_t seed = 1) {
    return game::PlayHeadlessRace(game::BalanceRaceOptions(level, seed, player));
  }
};

// Nobody at the stick loses; the expert wins, and the expert and the field perform every move
// the course promises: the runner slides down every wall it runs along, and the rivals climb and
// wall-run on at least half of the walls and wall-run gaps each.
TEST_P(ContestTest, IdleLosesExpertWinsAndEveryPromisedMoveHappens) {
  const int level = GetParam();
  const game::HeadlessRaceResult idle = Race(level, game::PlayerModel::Idle);
  const game::HeadlessRaceResult expert = Race(level, game::PlayerModel::Expert);
  ASSERT_TRUE(expert.loaded);
  EXPECT_TRUE(!idle.finished || idle.place > 1) << "the runner nobody steers won";
  EXPECT_TRUE(expert.finished);
  EXPECT_EQ(expert.place, 1);
  const Promise promise = PromiseOf(level);
  EXPECT_GE(expert.runnerMoves.climbs, promise.climbs);
  EXPECT_GE(expert.runnerMoves.wallRuns, promise.wallRuns);
  EXPECT_GE(expert.runnerMoves.wallJumps, promise.wallRuns);
  EXPECT_GE(expert.runnerMoves.wallSlides, promise.wallRuns);  // every wall-run gap is long enough
  EXPECT_GE(expert.rivalMoves.climbs * 2, promise.climbs * expert.rivals);
  EXPECT_GE(expert.rivalMoves.wallRuns * 2, promise.wallRuns * expert.rivals);
}

INSTANTIATE_TEST_SUITE_P(Levels, ContestTest, ::testing::Values(4, 5, 7, 8, 9, 10, 12, 13));

// A new player falls now and then on the long level with two wall runs, is put back at its
// checkpoint and always reaches the flag: no line held from before a fall sends it off the same
// edge again and again.
TEST_F(ContestTest, ANoviceWhoFallsIsPutBackAndAlwaysFinishes) {
  int falls = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    game::HeadlessRaceOptions options = game::BalanceRaceOptions(12, seed, game::PlayerModel::Novice);
    options.stopWhenDecided = false;  // raced to the flag even behind the whole field
    const game::HeadlessRaceResult novice = game::PlayHeadlessRace(options);
    ASSERT_TRUE(novice.loaded);
    EXPECT_TRUE(novice.finished) << "seed " << seed << ": stuck after " << novice.runnerMoves.falls << " falls";
    EXPECT_LE(novice.runnerMoves.falls, 4) << "seed " << seed;
    falls += novice.runnerMoves.falls;
  }
  EXPECT_GT(falls, 0) << "no novice fell: the race shows nothing of getting back on course";
}

// The same seed plays the same race for every player, move for move.
TEST_F(ContestTest, EveryPlayerRacesTheSameWayForTheSameSeed) {
  for (game::PlayerModel player : game::kPlayerModels) {
    const game::HeadlessRaceResult a = Race(6, player, 7), b = Race(6, player, 7);
    EXPECT_EQ(a.place, b.place) << game::PlayerModelName(player);
    EXPECT_FLOAT_EQ(a.raceSeconds, b.raceSeconds) << game::PlayerModelName(player);
    EXPECT_EQ(a.runnerMoves.jumps, b.runnerMoves.jumps) << game::PlayerModelName(player);
    EXPECT_EQ(a.rivalMoves.wallRuns, b.rivalMoves.wallRuns) << game::PlayerModelName(player);
  }
}

// The first level teaches steering with its course: its first landing lies off the straight line,
// a short sidestep away, just past a checkpoint. Nobody at the stick misses it and is put back at
// that checkpoint again and again (two falls in a row there bring the steering prompt); a player
// who steers makes it first time and wins.
TEST_F(ContestTest, TheFirstLevelAsksForASidestepFirstOfAll) {
  const int level = game::kFirstLevelBuildIndex;
  const game::LevelLoadResult course = game::DescribeLevel(level);
  ASSERT_TRUE(course);
  const float idleLine = course.level->runnerStart.x;
  const auto offTheLine =
      std::find_if(course.level->platforms.begin(), course.level->platforms.end(),
                   [&](const game::CourseBox& p) { return std::fabs(p.center.x - idleLine) > p.size.x * 0.5f; });
  ASSERT_NE(offTheLine, course.level->platforms.end());
  EXPECT_EQ(offTheLine - course.level->platforms.begin(), 1) << "the first landing after the start";
  EXPECT_LE(std::fabs(offTheLine->center.x - idleLine) - offTheLine->size.x * 0.5f, 1.0f) << "a short sidestep";

  std::vector<float> putBackAt;  // units along the course, one per fall
  game::HeadlessRaceOptions idle = game::BalanceRaceOptions(level, 1, game::PlayerModel::Idle);
  idle.afterEveryFrame = [&](Scene& scene, float) {
    const game::PlayerScript* runner = scene.FindObjectOfType<game::PlayerScript>();
    if (runner && runner->moves.falls > static_cast<int>(putBackAt.size()))
      putBackAt.push_back(runner->transform().position().z);
  };
  EXPECT_FALSE(game::PlayHeadlessRace(idle).finished);
  ASSERT_GE(putBackAt.size(), 2u);
  EXPECT_FLOAT_EQ(putBackAt[0], putBackAt[1]);
  const float landingStart = offTheLine->center.z - offTheLine->size.z * 0.5f;
  EXPECT_GT(putBackAt[0], landingStart - 8.0f) << "the checkpoint stands just before the sidestep";
  EXPECT_LT(putBackAt[0], landingStart);

  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    const game::HeadlessRaceResult casual = Race(level, game::PlayerModel::Casual, seed);
    EXPECT_EQ(casual.runnerMoves.falls, 0) << seed;
    EXPECT_EQ(casual.place, 1) << seed;
  }
}

// One fall costs the lead, not the race: the runner is put back at the checkpoint close behind
// it, so an expert who falls once, at whatever moment, still reaches the podium in at least half
// the races of the first levels.
TEST_F(ContestTest, AnExpertWhoFallsOnceStillFinishesInTheTopThree) {
  int podiums = 0, races = 0;
  for (int level : {2, 3, 4, 5, 6, 7}) {
    for (int seed = 1; seed <= 3; ++seed) {
      game::HeadlessRaceOptions options =
          game::BalanceRaceOptions(level, static_cast<std::uint64_t>(seed), game::PlayerModel::Expert);
      options.fallAtSeconds = 3.0f + 5.0f * static_cast<float>(seed) + static_cast<float>(level % 3);
      const game::HeadlessRaceResult fallen = game::PlayHeadlessRace(options);
      EXPECT_EQ(fallen.runnerMoves.falls, 1) << "level " << level;
      podiums += fallen.finished && fallen.place <= 3 ? 1 : 0;
      ++races;
    }
  }
  EXPECT_GE(podiums * 2, races);
}

}  // namespace
}  // namespace ll::test
