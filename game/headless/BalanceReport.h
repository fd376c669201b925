#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/autopilot/PlayerModel.h"
#include "game/headless/HeadlessRace.h"
#include "game/levels/LevelCatalogue.h"

namespace ll::game {

// The designers' check of a set of levels: every level × seed × player raced headless, and one
// line per level and player of how the races went.
struct BalanceOptions {
  int firstLevel = kFirstLevelBuildIndex;  // build indices, both included
  int lastLevel = kLastAuthoredBuildIndex;
  int seeds = 20;  // seeds per level and player: firstSeed and up
  int firstSeed = 1;
  int workers = 0;                   // processes racing side by side; 0: one per core the process may use
  bool progressBar = false;          // draw a progress bar on the error stream while racing
  std::vector<PlayerModel> players;  // who races; empty: every player model
  bool toTheFlag = false;            // race on behind the whole field until the runner finishes
};

struct BalanceRace {
  int level = 0;
  std::uint64_t seed = 1;
  PlayerModel player = PlayerModel::Expert;
  bool toTheFlag = false;  // not stopped once only last place is left
  HeadlessRaceResult result;
};

// The options of one race of the report: no end window, and stopped once only last place is left.
HeadlessRaceOptions BalanceRaceOptions(int level, std::uint64_t seed, PlayerModel player);

// Every race of the report, in level, player, seed order. Each engine keeps process-wide state,
// so the races are spread over worker processes, each with an in-memory saved progress.
std::vector<BalanceRace> PlayBalanceRaces(const BalanceOptions& options, std::ostream* progress = nullptr);

// What a group of races came to, as the report prints it.
struct BalanceSummary {
  int races = 0, wins = 0, finishes = 0, lastPlaces = 0;
  int nobodyFinished = 0;          // races in which neither the runner nor any rival finished
  double meanTime = 0.0;           // s, over the finished races
  double falls = 0.0;              // per race
  double margin = 0.0;             // s, over the finished races
  double spread = 0.0;             // s, per race
  double overtakes = 0.0;          // per race
  double racesWithOvertake = 0.0;  // share of the races, 0..1
  MoveTally moves;                 // summed over the races
  MoveTally rivalMoves;            // summed over the races and rivals
  int rivalRaces = 0;              // rivals × races, for the rivals' means
};
BalanceSummary Summarize(const std::vector<const BalanceRace*>& races);

// "balance level=L player=P races=N wins=W mean_time=T falls=F margin=M spread=D overtakes=O
// nobody_finished=K moves=jump:J,... rival_moves=jump:J,..."; `level` empty for the total line.
std::string FormatBalanceLine(const std::string& level, PlayerModel player, const BalanceSummary& summary);

// What a level's races say about the level itself, from the idle and the expert runner's
// summaries: "steering=none" when steering is worth less than a second and no place (the
// expert's mean time within 1 s of idle's, and as many wins, finishes and last places), and
// "expert=cannot_win" when the expert won none of its races. Empty when neither holds; the
// flags end the level's expert line.
std::string LevelFlags(const BalanceSummary& idle, const BalanceSummary& expert);

// Plays the report and prints its lines, the totals and its wall time; 0 when every level loaded.
int RunBalanceReport(const BalanceOptions& options, std::ostream& out, std::ostream* progress);

}  // namespace ll::game
