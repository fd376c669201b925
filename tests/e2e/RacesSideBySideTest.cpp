#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/headless/HeadlessRace.h"

namespace ll::test {
namespace {

// What a race decided, as the result line prints it and down to the runner's moves.
std::string Decided(int level, const game::HeadlessRaceResult& r) {
  const game::MoveTally& m = r.runnerMoves;
  std::ostringstream out;
  out << game::FormatRaceResult(level, r) << " margin=" << r.margin << " spread=" << r.spread
      << " overtakes=" << r.overtakes << " earned=" << r.goldEarned << " moves=" << m.jumps << ' ' << m.climbs << ' '
      << m.wallRuns << ' ' << m.slides << ' ' << m.boosts << ' ' << m.falls << " rival_jumps=" << r.rivalMoves.jumps;
  return out.str();
}

// Two headless races on two threads at once, each with an engine of its own (its saved progress,
// random numbers, objects, screen), decide exactly what they decide one after the other.
TEST(RacesSideBySideTest, TwoRacesOnTwoThreadsDecideWhatTheyDecideOneAfterTheOther) {
  Log::SetConsoleEnabled(false);
  const std::vector<game::HeadlessRaceOptions> races = {{.level = 6, .seed = 3}, {.level = 6, .seed = 4}};
  std::vector<std::string> inTurn;
  for (const game::HeadlessRaceOptions& race : races)
    inTurn.push_back(Decided(race.level, game::PlayHeadlessRace(race)));

  std::vector<std::string> sideBySide(races.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < races.size(); ++i) {
    threads.emplace_back([&, i] { sideBySide[i] = Decided(races[i].level, game::PlayHeadlessRace(races[i])); });
  }
  for (std::thread& t : threads) t.join();
  Log::SetConsoleEnabled(true);

  EXPECT_NE(inTurn[0], inTurn[1]) << "two seeds, two races";
  EXPECT_EQ(inTurn[0].rfind("result level=6 place=", 0), 0u) << inTurn[0];
  EXPECT_NE(inTurn[0].find(" gold="), std::string::npos);
  EXPECT_EQ(sideBySide, inTurn);
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr) << "the races' engines were their threads' own";
}

}  // namespace
}  // namespace ll::test
