#pragma once
#include "engine/core/Scene.h"

namespace ll {

// How much the stand-in course holds; the benchmark asks for a crowded one.
struct DemoCourseSettings {
  int platformCount = 40;  // coloured boxes along the course
  int racerCount = 3;      // capsules standing at the start
  bool effects = true;     // sparkles over the booster and a comet with a trail
};

// A small course for the desktop build until the game's own scenes are on the build list: a
// long floor, coloured platforms, a scrolling booster pad, racers, the sun and a camera behind
// the start. Deterministic, so screenshots of it can be compared.
void BuildDemoCourse(Scene& scene, const DemoCourseSettings& settings = {});

}  // namespace ll
