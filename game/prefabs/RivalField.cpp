#include "game/prefabs/RivalField.h"

#include <algorithm>
#include <cmath>

#include "game/progress/BuildIndices.h"

namespace ll::game {
namespace {

struct RivalFieldDesign {
  int firstLevel = kFirstLevelBuildIndex;
  int hardestLevel = 14;         // build index from which the field stops getting faster
  float firstFastest = 6.8f;     // units/s, the fastest rival of the first level
  float hardestFastest = 7.35f;  // units/s: a little above the runner's own speed
  float slowestShare = 0.9f;     // the slowest rival runs at this share of the fastest
  float paceJitter = 0.015f;     // share either side, drawn per rival and race
};
constexpr RivalFieldDesign kDesign{};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float RivalField::PaceOf(int slot, int count) const {
  if (count <= 1) return fastestPace;
  const float behind = static_cast<float>(slot) / static_cast<float>(count - 1);
  return fastestPace * Lerp(1.0f, slowestShare, behind);
}

RivalField RivalFieldFor(int buildIndex) {
  const RivalFieldDesign& d = kDesign;
  const float t = std::clamp(
      static_cast<float>(buildIndex - d.firstLevel) / static_cast<float>(d.hardestLevel - d.firstLevel), 0.0f, 1.0f);
  RivalField field;
  // Early levels close most of the gap to the hardest field; the last steps are small.
  field.fastestPace = Lerp(d.firstFastest, d.hardestFastest, std::sqrt(t));
  field.slowestShare = d.slowestShare;
  field.paceJitter = d.paceJitter;
  return field;
}

}  // namespace ll::game
