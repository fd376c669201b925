#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/MathTypes.h"

namespace ll::mipchain {

// The next smaller level of a square texture of `size` texels a side (a power of two): every
// texel the rounded mean of the 2×2 it covers. Made on the CPU because a driver's own mipmap
// generation may compile a shader first (Mesa's software renderer spends a good part of the
// game's start on it).
inline std::vector<Color32> HalfSize(const std::vector<Color32>& texels, int size) {
  const int half = size > 1 ? size / 2 : 1;
  std::vector<Color32> out(static_cast<std::size_t>(half) * static_cast<std::size_t>(half));
  auto at = [&](int x, int y) -> const Color32& {
    return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
  };
  auto mean = [](int a, int b, int c, int d) { return static_cast<unsigned char>((a + b + c + d + 2) / 4); };
  for (int y = 0; y < half; ++y) {
    for (int x = 0; x < half; ++x) {
      const int x0 = std::min(2 * x, size - 1), x1 = std::min(2 * x + 1, size - 1);
      const int y0 = std::min(2 * y, size - 1), y1 = std::min(2 * y + 1, size - 1);
      const Color32 &a = at(x0, y0), &b = at(x1, y0), &c = at(x0, y1), &d = at(x1, y1);
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(half) + static_cast<std::size_t>(x)] = {
          mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g), mean(a.b, b.b, c.b, d.b), mean(a.a, b.a, c.a, d.a)};
    }
  }
  return out;
}

}  // namespace ll::mipchain
