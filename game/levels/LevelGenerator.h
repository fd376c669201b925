#pragma once
#include "game/levels/LevelDescription.h"

namespace ll::game {

// Courses for the build indices past the authored levels, so the level progression never runs
// out. The same index always gives the same course; later indices give longer courses with
// wider gaps, taller walls and more of the hard sections, up to a ceiling every racer can still
// manage.
LevelDescription GenerateLevel(int buildIndex);

// The bright colours of a level: hues spread around the colour wheel by `seed`.
LevelPalette PaletteFor(int seed);

}  // namespace ll::game
