#include "game/levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "game/levels/CoursePlanner.h"

namespace ll::game {
namespace {

// The designers' values of generated courses.
struct GeneratorDesign {
  int firstGeneratedIndex = 14;  // the first index past the authored levels
  float firstDifficulty = 0.6f;  // 0..1: where the last authored levels left off
  int indicesToHardest = 16;     // generated indices until the difficulty stops rising
  // units of course: a race of 35 to 50 s, whatever sections the dice draw
  float shortestCourse = 265.0f, longestCourse = 305.0f;
  float courseForABooster = 10.0f;                       // units more course for every booster section
  float narrowestGap = 2.5f, widestGap = 4.2f;           // units, edge-wall gaps
  float lowestClimb = 3.5f, tallestClimb = 4.5f;         // units: tall enough for a real climb
  float shortestWallRun = 9.5f, longestWallRun = 10.5f;  // units: long enough for the slide
  float wallRunLanding = 3.0f;                           // units of landing beside the wall
  float narrowLanding = 4.0f;                            // units, a landing set off the straight line
  float narrowShift = 2.5f;                              // units the narrow landing lies to one side
  float wallBlockHeight = 4.0f;                          // units
  int rivals = 7;
  // Nobody has raced a generated course before its player does, so its field keeps a little
  // below the curve: every one of them can be won by a good player.
  float rivalPace = 0.972f;
  float lightAmount = 1.1f;
};
constexpr GeneratorDesign kDesign{};

const char* const kRivalNames[] = {"Ace",  "Blaze", "Comet", "Dash", "Echo", "Flint", "Gale", "Hex",
                                   "Iris", "Jinx",  "Kite",  "Lynx", "Mako", "Nova",  "Onyx", "Pixel"};

enum class Section {
  Gap,
  WallRun,
  Booster,
  Step,
  Climb,
  Hurdle,
  SlideBar,
  Vault,
  SideBoosters,
  Rise,
  Drop,
  OffsetGap,
  WallBlock
};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Color FromHue(float hue, float saturation, float value) {
  const float h = std::fmod(hue, 1.0f) * 6.0f;
  const float c = value * saturation;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  const float m = value - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, 1.0f};
}

Section Draw(RandomStream& dice, float difficulty) {
  // Easy sections stay common; the hard ones grow with the difficulty.
  // Boosters are rare on top of the lane booster every tenth section: the expert takes every pad
  // and the casual player none, so each extra one widens the gap between them.
  struct Weighted {
    Section section;
    float easy, hard;
  };
  constexpr Weighted kTable[] = {
      {Section::Gap, 3, 3},
      {Section::WallRun, 0.5f, 2},
      {Section::Booster, 0.25f, 0.25f},
      {Section::Step, 2, 1},
      {Section::Climb, 1, 2},
      {Section::Hurdle, 2, 1.5f},
      {Section::SlideBar, 1.5f, 1.5f},
      {Section::Vault, 1.5f, 1.5f},
      {Section::SideBoosters, 0.25f, 0.25f},
      {Section::Rise, 1, 1.5f},
      {Section::Drop, 1, 1},
      {Section::OffsetGap, 1.5f, 2},
      {Section::WallBlock, 1, 1.5f},
  };
  float total = 0;
  for (const Weighted& w : kTable) total += Lerp(w.easy, w.hard, difficulty);
  float pick = dice.Range(0.0f, total);
  for (const Weighted& w : kTable) {
    pick -= Lerp(w.easy, w.hard, difficulty);
    if (pick <= 0) return w.section;
  }
  return Section::Gap;
}

float Side(RandomStream& dice) { return dice.Range(0, 2) ? 1.0f : -1.0f; }

// Each draw from the dice is a statement of its own, in a fixed order: two draws in one call's
// arguments come out in an order each compiler chooses, and the same level would differ between
// builds. The order is the one the desktop build always had, so its courses stay as they were.
void Lay(CoursePlanner& course, Section section, RandomStream& dice, float difficulty) {
  const GeneratorDesign& d = kDesign;
  switch (section) {
    case Section::Gap: {
      const float shift = dice.Range(-1.5f, 1.5f) * difficulty;
      course.Gap(Lerp(d.narrowestGap, d.widestGap, difficulty * dice.value()), 0.0f, shift);
      break;
    }
    case Section::WallRun: {
      const float line = course.centreX();
      const float side = Side(dice);
      course.WallRunGap(Lerp(d.shortestWallRun, d.longestWallRun, difficulty * dice.value()), side, d.wallRunLanding);
      course.Run(5.0f);
      course.Gap(3.0f, 0.0f, line - course.centreX());  // off the narrow landing, back onto the line
      break;
    }
    // Pads on a side lane reward the player who steers for them.
    case Section::Booster: {
      const float side = Side(dice);
      course.BoosterGap(Lerp(3.0f, 4.5f, difficulty * dice.value()), 0.0f, side);
      break;
    }
    case Section::Step: course.Step(); break;
    case Section::Climb: course.Climb(Lerp(d.lowestClimb, d.tallestClimb, difficulty * dice.value())); break;
    case Section::Hurdle: course.Hurdle(); break;
    case Section::SlideBar: course.SlideBar(); break;
    case Section::Vault: course.Vault(); break;
    case Section::SideBoosters: course.SideBoosters(4.0f); break;
    case Section::Rise: course.Gap(Lerp(2.0f, 3.0f, dice.value()), 1.0f); break;
    case Section::Drop: course.Gap(Lerp(3.0f, 5.0f, dice.value()), -1.5f); break;
    case Section::OffsetGap: {
      // The checkpoint sends rivals to the landing; a runner nobody steers misses it.
      course.Checkpoint();
      const float shift = Side(dice) * d.narrowShift;
      course.Gap(Lerp(d.narrowestGap, 3.5f, dice.value()), 0.0f, shift, d.narrowLanding);
      course.Run(4.0f);
      course.Gap(3.0f);  // back onto a full-width platform on the same line
      break;
    }
    case Section::WallBlock: course.WallWithLane(d.wallBlockHeight, Side(dice)); break;
  }
}

}  // namespace

LevelPalette PaletteFor(int seed) {
  // Golden-ratio steps keep neighbouring levels far apart on the colour wheel.
  const float hue = std::fmod(0.13f + 0.618034f * static_cast<float>(seed), 1.0f);
  LevelPalette p;
  p.platform = FromHue(hue, 0.65f, 0.95f);
  p.wall = FromHue(hue + 0.5f, 0.8f, 1.0f);
  p.step = FromHue(hue + 0.15f, 0.85f, 1.0f);
  p.obstacle = FromHue(hue + 0.7f, 0.85f, 1.0f);
  return p;
}

LevelDescription GenerateLevel(int buildIndex) {
  const GeneratorDesign& d = kDesign;
  RandomStream dice(0x1ed9e11eULL * static_cast<std::uint64_t>(std::max(buildIndex, 0)) + 17);
  const float climb = static_cast<float>(buildIndex - d.firstGeneratedIndex) / static_cast<float>(d.indicesToHardest);
  const float difficulty = std::clamp(Lerp(d.firstDifficulty, 1.0f, climb), d.firstDifficulty, 1.0f);

  LevelDescription level;
  level.name = "Generated " + std::to_string(buildIndex);
  level.lightAmount = d.lightAmount;
  level.rivalPace = d.rivalPace;
  level.colors = PaletteFor(buildIndex);
  for (const char* name : kRivalNames) level.rivalNames.push_back(name);

  CoursePlanner course(level);
  course.Start(d.rivals, 10.0f);
  float length = Lerp(d.shortestCourse, d.longestCourse, difficulty);
  for (int i = 0; course.cursorZ() < length; ++i) {
    if (i % 2 == 0) course.Checkpoint();
    // Every few sections a landing off the straight line, so no level is won without steering,
    // and a booster off it: steering for it is what wins a generated race.
    const Section section = i % 5 == 2 ? Section::OffsetGap : i % 10 == 9 ? Section::Booster : Draw(dice, difficulty);
    Lay(course, section, dice, difficulty);
    // A booster carries a racer faster over what follows: the course grows to keep the race long.
    if (section == Section::Booster || section == Section::SideBoosters) length += d.courseForABooster;
    course.Run(dice.Range(4.0f, 8.0f));
  }
  course.Finish();
  return level;
}

}  // namespace ll::game
