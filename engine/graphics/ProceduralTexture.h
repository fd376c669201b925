#pragma once
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/graphics/Material.h"

namespace ll {

// Texels of one tile of a pattern, `size` × `size`, rows from V = 0 upward. Grey values
// (r = g = b) with alpha 255; None gives plain white. Size is clamped to 2..1024.
std::vector<Color32> GenerateTexture(TextureKind kind, int size);

}  // namespace ll
