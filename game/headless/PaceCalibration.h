#pragma once
#include <ostream>

#include "game/levels/GeneratedPaces.h"

namespace ll::game {

// How the generated levels' field paces are measured: the expert races each level on seeds of
// its own, and the field's pace moves until the expert's race that `share` of its races went
// worse than finishes `lead` seconds before the first rival. Measured on its worst race, the
// expert wins every generated level on nearly every seed, and by a few seconds, not by half a
// minute, on the kindest courses.
struct PaceMeasureOptions {
  int firstLevel = 14, lastLevel = 1000;  // build indices, both included
  int seeds = 8;                          // races per level and pass
  int firstSeed = 101;                    // apart from the balance report's seeds, which check the result
  int passes = 3;                         // a field's time does not follow its pace exactly: each pass closes in
  float lead = 1.8f;                      // s
  float share = 0.0f;                     // 0..1 of the races worse than the one measured: 0, its worst
  int workers = 0;                        // processes racing side by side; 0: one per core this process may use
};

// The measured pace of every level in the range. Afterwards this process races at them.
PaceTable MeasureGeneratedPaces(const PaceMeasureOptions& options, std::ostream* progress = nullptr);

// The pace that brings a field `leadNow` seconds behind a runner who finishes in `runnerSeconds`
// to `leadWanted` seconds behind it, from `paceNow`; within the limits a level file keeps to.
float PaceForLead(float paceNow, float runnerSeconds, float leadNow, float leadWanted);

}  // namespace ll::game
