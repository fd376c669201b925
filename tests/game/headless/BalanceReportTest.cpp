#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/autopilot/PlayerModel.h"
#include "game/headless/BalanceReport.h"
#include "game/headless/HeadlessRace.h"

namespace ll::test {
namespace {

using game::BalanceRace;
using game::BalanceSummary;
using game::HeadlessRaceResult;
using game::MoveTally;
using game::PlayerModel;

// A tally with every printed move different, so a field read in the wrong place shows.
MoveTally Tally(int jumps, int climbs, int wallRuns, int wallJumps, int hurdles, int slides, int vaults, int boosts,
                int falls = 0, int wallSlides = 0) {
  return {.jumps = jumps,
          .climbs = climbs,
          .wallRuns = wallRuns,
          .wallJumps = wallJumps,
          .wallSlides = wallSlides,
          .hurdles = hurdles,
          .slides = slides,
          .vaults = vaults,
          .boosts = boosts,
          .falls = falls};
}

struct Outcome {
  bool finished;
  int place;
  float seconds, margin, spread;
  int overtakes, rivals;
  MoveTally runner, rivalsTogether;
};

BalanceRace Race(const Outcome& o) {
  BalanceRace race{.level = 4, .seed = 1, .player = PlayerModel::Casual, .result = {}};
  HeadlessRaceResult& r = race.result;
  r.loaded = true;
  r.finished = o.finished;
  r.place = o.place;
  r.raceSeconds = o.seconds;
  r.margin = o.margin;
  r.spread = o.spread;
  r.overtakes = o.overtakes;
  r.rivals = o.rivals;
  r.runnerMoves = o.runner;
  r.rivalMoves = o.rivalsTogether;
  return race;
}

BalanceSummary SummaryOf(const std::vector<BalanceRace>& races) {
  std::vector<const BalanceRace*> group;
  for (const BalanceRace& race : races) group.push_back(&race);
  return game::Summarize(group);
}

// A win with two rivals, last of four with three rivals, and a race given up with one rival:
// the runner made 1..8 of the printed moves per race, the six rivals 5.5 and 0.5..3.5 each.
std::vector<BalanceRace> WinLastAndGivenUp() {
  return {Race({true, 1, 20.0f, 1.5f, 2.0f, 3, 2, Tally(2, 3, 4, 5, 6, 7, 8, 9, 1, 4), Tally(11, 1, 2, 3, 4, 5, 6, 7)}),
          Race({true, 4, 31.0f, 0.5f, 4.0f, 0, 3, Tally(1, 2, 3, 4, 5, 6, 7, 8), Tally(11, 1, 2, 3, 4, 5, 6, 7)}),
          Race({false, 0, 60.0f, 0.0f, 3.0f, 0, 1, Tally(0, 1, 2, 3, 4, 5, 6, 7, 2), Tally(11, 1, 2, 3, 4, 5, 6, 7)})};
}

TEST(BalanceSummaryTest, WinsAndTimesCountFinishesWhileFallsSpreadAndOvertakesAverageEveryRace) {
  struct Expected {
    int races, wins, finishes, lastPlaces, rivalRaces;
    double meanTime, falls, margin, spread, overtakes, racesWithOvertake;
  };
  struct Case {
    const char* what;
    std::vector<BalanceRace> races;
    Expected expected;
  };
  const Case cases[] = {
      {"no race", {}, {0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
      {"one win",
       {Race({true, 1, 12.0f, 0.75f, 1.25f, 2, 5, {}, {}})},
       {1, 1, 1, 0, 5, 12.0, 0.0, 0.75, 1.25, 2.0, 1.0}},
      {"a win, a last place and a race given up",
       WinLastAndGivenUp(),
       {3, 1, 2, 2, 6, 25.5, 1.0, 1.0, 3.0, 1.0, 1.0 / 3.0}},
      {"second of three, then a race given up after two falls",
       {Race({true, 2, 18.0f, 0.25f, 1.0f, 1, 2, {}, {}}),
        Race({false, 0, 40.0f, 0.0f, 2.0f, 3, 2, Tally(0, 0, 0, 0, 0, 0, 0, 0, 2), {}})},
       {2, 0, 1, 1, 4, 18.0, 1.0, 0.25, 1.5, 2.0, 1.0}},
      // Only a finish makes a place: a race given up is no win whatever its place field reads.
      {"a race given up whose place reads 1",
       {Race({false, 1, 40.0f, 0.8f, 2.0f, 0, 3, {}, {}})},
       {1, 0, 0, 1, 3, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0}},
      {"only races given up",
       {Race({false, 0, 40.0f, 0.0f, 2.0f, 0, 3, Tally(0, 0, 0, 0, 0, 0, 0, 0, 3), {}}),
        Race({false, 0, 40.0f, 0.0f, 4.0f, 1, 3, {}, {}})},
       {2, 0, 0, 2, 6, 0.0, 1.5, 0.0, 3.0, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BalanceSummary s = SummaryOf(c.races);
    const Expected& e = c.expected;
    EXPECT_EQ(s.races, e.races);
    EXPECT_EQ(s.wins, e.wins);
    EXPECT_EQ(s.finishes, e.finishes);
    EXPECT_EQ(s.lastPlaces, e.lastPlaces);
    EXPECT_EQ(s.rivalRaces, e.rivalRaces);
    EXPECT_NEAR(s.meanTime, e.meanTime, 1e-6);
    EXPECT_NEAR(s.falls, e.falls, 1e-6);
    EXPECT_NEAR(s.margin, e.margin, 1e-6);
    EXPECT_NEAR(s.spread, e.spread, 1e-6);
    EXPECT_NEAR(s.overtakes, e.overtakes, 1e-6);
    EXPECT_NEAR(s.racesWithOvertake, e.racesWithOvertake, 1e-6);
  }
}

// The line a designer reads: the means of the summary, the runner's moves per race and the
// rivals' per rival and race, always in the same order (wall slides and falls are not moves here).
TEST(BalanceSummaryTest, TheLinePrintsTheMeansAndTheMovesPerRaceInAFixedOrder) {
  const BalanceSummary s = SummaryOf(WinLastAndGivenUp());
  const std::string tail =
      " races=3 wins=1 mean_time=25.50 falls=1.00 margin=1.00 spread=3.00 overtakes=1.00 nobody_finished=1"
      " moves=jump:1.0,climb:2.0,wallrun:3.0,walljump:4.0,hurdle:5.0,slide:6.0,vault:7.0,boost:8.0"
      " rival_moves=jump:5.5,climb:0.5,wallrun:1.0,walljump:1.5,hurdle:2.0,slide:2.5,vault:3.0,boost:3.5";
  EXPECT_EQ(game::FormatBalanceLine("4", PlayerModel::Casual, s), "balance level=4 player=casual" + tail);
  EXPECT_EQ(game::FormatBalanceLine("", PlayerModel::Expert, s), "balance total player=expert" + tail);
}

// A level's flags from its idle and expert summaries: steering worth less than a second and no
// place, and an expert who wins none of its races.
TEST(BalanceSummaryTest, ALevelIsFlaggedWhenSteeringIsWorthNothingOrTheExpertCannotWin) {
  const auto summary = [](int wins, int finishes, double meanTime) {
    BalanceSummary s;
    s.races = 4, s.wins = wins, s.finishes = finishes, s.lastPlaces = 4 - wins, s.meanTime = meanTime;
    return s;
  };
  struct Case {
    const char* what;
    BalanceSummary idle, expert;
    const char* flags;
  };
  const Case cases[] = {
      {"steering wins places and time", summary(0, 4, 34.0), summary(4, 4, 30.0), ""},
      {"same places, half a second faster", summary(4, 4, 30.4), summary(4, 4, 30.0), " steering=none"},
      {"same places, two seconds faster", summary(4, 4, 32.0), summary(4, 4, 30.0), ""},
      {"as fast, but more wins", summary(1, 4, 30.2), summary(4, 4, 30.0), ""},
      {"nobody finishes, whoever steers", summary(0, 0, 0.0), summary(0, 0, 0.0), " steering=none expert=cannot_win"},
      {"finishes, but never first", summary(0, 0, 0.0), summary(0, 4, 31.0), " expert=cannot_win"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::LevelFlags(c.idle, c.expert), c.flags) << c.what;
}

// No races, or races without rivals, print zeros rather than a division by nothing.
TEST(BalanceSummaryTest, ALineOfNoRacesPrintsZeros) {
  EXPECT_EQ(
      game::FormatBalanceLine("2", PlayerModel::Idle, SummaryOf({})),
      "balance level=2 player=idle races=0 wins=0 mean_time=0.00 falls=0.00 margin=0.00 spread=0.00 overtakes=0.00"
      " nobody_finished=0"
      " moves=jump:0.0,climb:0.0,wallrun:0.0,walljump:0.0,hurdle:0.0,slide:0.0,vault:0.0,boost:0.0"
      " rival_moves=jump:0.0,climb:0.0,wallrun:0.0,walljump:0.0,hurdle:0.0,slide:0.0,vault:0.0,boost:0.0");
}

// Races of real levels: an in-memory saved progress (each race's engine has its own) and a quiet
// console, as the report's workers have them.
class BalanceRacesTest : public ::testing::Test {
 protected:
  BalanceRacesTest() { Log::SetConsoleEnabled(false); }
  ~BalanceRacesTest() override { Log::SetConsoleEnabled(true); }
};

void ExpectSameTally(const MoveTally& a, const MoveTally& b) {
  EXPECT_EQ(a.jumps, b.jumps);
  EXPECT_EQ(a.climbs, b.climbs);
  EXPECT_EQ(a.wallRuns, b.wallRuns);
  EXPECT_EQ(a.wallJumps, b.wallJumps);
  EXPECT_EQ(a.wallSlides, b.wallSlides);
  EXPECT_EQ(a.hurdles, b.hurdles);
  EXPECT_EQ(a.slides, b.slides);
  EXPECT_EQ(a.vaults, b.vaults);
  EXPECT_EQ(a.boosts, b.boosts);
  EXPECT_EQ(a.falls, b.falls);
}

// What the report reads of a race. A worker sends its numbers as text, so the seconds may come
// back rounded, far below the hundredths the report prints.
void ExpectSameRace(const HeadlessRaceResult& a, const HeadlessRaceResult& b, float secondsTolerance) {
  EXPECT_EQ(a.loaded, b.loaded);
  EXPECT_EQ(a.finished, b.finished);
  EXPECT_EQ(a.place, b.place);
  EXPECT_NEAR(a.raceSeconds, b.raceSeconds, secondsTolerance);
  EXPECT_NEAR(a.margin, b.margin, secondsTolerance);
  EXPECT_NEAR(a.spread, b.spread, secondsTolerance);
  EXPECT_EQ(a.overtakes, b.overtakes);
  EXPECT_EQ(a.rivals, b.rivals);
  EXPECT_EQ(a.rivalsFinished, b.rivalsFinished);
  ExpectSameTally(a.runnerMoves, b.runnerMoves);
  ExpectSameTally(a.rivalMoves, b.rivalMoves);
}

// Every race of the report comes back from the workers in level, player, seed order, and is the
// race one process plays on its own with that seed: the numbers depend on the seed alone, not on
// which worker raced it or what it raced before.
TEST_F(BalanceRacesTest, WorkersRaceEveryLevelPlayerAndSeedAsOneProcessWould) {
  constexpr int kLevel = 2;
  const std::vector<BalanceRace> races =
      game::PlayBalanceRaces({.firstLevel = kLevel, .lastLevel = kLevel, .seeds = 2, .workers = 2});
  ASSERT_EQ(races.size(), 2u * std::size(game::kPlayerModels));
  for (std::size_t i = 0; i < races.size(); ++i) {
    const BalanceRace& race = races[i];
    SCOPED_TRACE("race " + std::to_string(i));
    EXPECT_EQ(race.level, kLevel);
    EXPECT_EQ(race.player, game::kPlayerModels[i / 2]);
    EXPECT_EQ(race.seed, i % 2 + 1);
    EXPECT_TRUE(race.result.loaded);
    EXPECT_GT(race.result.rivals, 0);
    EXPECT_GT(race.result.raceSeconds, 0.0f);
    // A place only with a finish, and never behind the whole field.
    EXPECT_EQ(race.result.finished, race.result.place >= 1);
    EXPECT_LE(race.result.place, race.result.rivals + 1);
    EXPECT_LE(race.result.rivalsFinished, race.result.rivals);
  }

  // One race of each worker (the jobs alternate between the two), played here.
  for (std::size_t i : {std::size_t{2}, std::size_t{5}}) {
    const BalanceRace& race = races[i];
    SCOPED_TRACE(std::string(game::PlayerModelName(race.player)) + " seed " + std::to_string(race.seed));
    const HeadlessRaceResult here =
        game::PlayHeadlessRace(game::BalanceRaceOptions(race.level, race.seed, race.player));
    ExpectSameRace(race.result, here, 1e-3f);
    if (i == 5) {
      SCOPED_TRACE("the same seed again");
      ExpectSameRace(here, game::PlayHeadlessRace(game::BalanceRaceOptions(race.level, race.seed, race.player)), 0.0f);
    }
  }
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// A build index without a race (0, the main menu): every race comes back not loaded, the report
// still prints all its lines and says so in its exit code.
TEST_F(BalanceRacesTest, AReportOverASceneWithoutARacePrintsEveryLineAndFails) {
  std::ostringstream out;
  EXPECT_NE(game::RunBalanceReport({.firstLevel = 0, .lastLevel = 0, .seeds = 1, .workers = 1}, out, nullptr), 0);
  std::vector<std::string> lines;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  constexpr std::size_t kPlayers = std::size(game::kPlayerModels);
  ASSERT_EQ(lines.size(), 2 * kPlayers + 1) << out.str();
  for (std::size_t i = 0; i < kPlayers; ++i) {
    const std::string player = game::PlayerModelName(game::kPlayerModels[i]);
    EXPECT_TRUE(StartsWith(lines[i], "balance level=0 player=" + player + " races=1 wins=0 ")) << lines[i];
    EXPECT_TRUE(StartsWith(lines[i + kPlayers], "balance total player=" + player + " races=1 wins=0 "))
        << lines[i + kPlayers];
  }
  EXPECT_TRUE(StartsWith(lines[2 * kPlayers], "balance races=" + std::to_string(kPlayers) + " wall_time="))
      << lines[2 * kPlayers];
}

}  // namespace
}  // namespace ll::test
