#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/headless/HeadlessAutoplay.h"

namespace ll::test {
namespace {

game::HeadlessRaceResult Race(int place, float seconds) {
  game::HeadlessRaceResult race;
  race.finished = place > 0;
  race.place = place;
  race.raceSeconds = seconds;
  return race;
}

// The first race won and the game time up to and including it; races after it do not count.
TEST(FirstWinLineTest, NamesTheFirstRaceWonAndTheTimeToIt) {
  struct Case {
    const char* name;
    std::vector<game::HeadlessRaceResult> races;
    const char* line;
  };
  const Case cases[] = {
      {"won at once", {Race(1, 29.32f), Race(1, 27.36f)}, "first_win race=1 game_time=29.32"},
      {"second, then a win", {Race(2, 31.25f), Race(1, 29.5f), Race(3, 40.0f)}, "first_win race=2 game_time=60.75"},
      {"out of time, then a win", {Race(0, 62.0f), Race(1, 40.0f)}, "first_win race=2 game_time=102.00"},
      {"never won", {Race(3, 20.0f), Race(2, 21.0f)}, "first_win none game_time=41.00"},
      {"out of time", {Race(0, 62.0f)}, "first_win none game_time=62.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::FormatFirstWin(c.races), c.line) << c.name;
}

}  // namespace
}  // namespace ll::test
