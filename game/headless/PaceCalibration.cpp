/*
 * Tunes the rival pace of generated levels by racing them and correcting. Each pass installs the
 * current pace table, plays the expert's races over the whole level range, picks one finished race
 * per level by its lead, and rescales that level's pace from it. The table is shared state, so it
 * is installed before the races that measure it.
 */
#include "game/headless/PaceCalibration.h"

#include <algorithm>
#include <vector>

#include "game/headless/BalanceReport.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelLimits.h"

namespace ll::game {
namespace {

struct MiddleRace {
  float seconds = 0.0f, lead = 0.0f;
  bool found = false;
};

// The expert's race of a level that `share` of its races went worse than, by lead.
MiddleRace RaceAtShare(std::vector<const HeadlessRaceResult*> races, float share) {
  // An unfinished race keeps its default lead of 0, which would sort among the real leads.
  std::erase_if(races, [](const HeadlessRaceResult* r) { return !r->finished; });
  if (races.empty()) return {};
  // Adding 0.5 rounds to the nearest index: with 8 finished races, share 0 gives 0, 0.5 gives 4
  // and 1 gives 7.
  const auto middle = races.begin() + static_cast<std::ptrdiff_t>(static_cast<float>(races.size() - 1) * share + 0.5f);
  std::nth_element(races.begin(), middle, races.end(),
                   [](const HeadlessRaceResult* a, const HeadlessRaceResult* b) { return a->lead < b->lead; });
  return {(*middle)->raceSeconds, (*middle)->lead, true};
}

}  // namespace

float PaceForLead(float paceNow, float runnerSeconds, float leadNow, float leadWanted) {
  // The first rival finishes at runnerSeconds + leadNow; it should at runnerSeconds + leadWanted.
  const float fieldNow = std::max(runnerSeconds + leadNow, 1.0f);
  const float fieldWanted = std::max(runnerSeconds + leadWanted, 1.0f);
  // Finish time is taken as inversely proportional to pace: a runner at 30 s, lead 0 and 1.8
  // wanted scale the pace by 30/31.8, about 0.943.
  return std::clamp(paceNow * fieldNow / fieldWanted, kSlowestRivalPace, kFastestRivalPace);
}

PaceTable MeasureGeneratedPaces(const PaceMeasureOptions& options, std::ostream* progress) {
  PaceTable paces;
  for (int level = options.firstLevel; level <= options.lastLevel; ++level)
    paces[level] = GenerateLevel(level).rivalPace;
  BalanceOptions report{.firstLevel = options.firstLevel,
                        .lastLevel = options.lastLevel,
                        .seeds = options.seeds,
                        .firstSeed = options.firstSeed,
                        .workers = options.workers,
                        .players = {PlayerModel::Expert},
                        .toTheFlag = true};
  for (int pass = 0; pass < options.passes; ++pass) {
    UseMeasuredPaces(paces);
    const std::vector<BalanceRace> races = PlayBalanceRaces(report, progress);
    for (auto& [level, pace] : paces) {
      std::vector<const HeadlessRaceResult*> ofLevel;
      for (const BalanceRace& race : races) {
        if (race.level == level) ofLevel.push_back(&race.result);
      }
      const MiddleRace middle = RaceAtShare(ofLevel, options.share);
      // A course the expert never finishes is not the field's doing: its pace stays.
      if (middle.found) pace = PaceForLead(pace, middle.seconds, middle.lead, options.lead);
    }
    if (progress) *progress << '\n';
  }
  // The last pass changed the paces after its races, so the table is installed once more.
  UseMeasuredPaces(paces);
  return paces;
}

}  // namespace ll::game
