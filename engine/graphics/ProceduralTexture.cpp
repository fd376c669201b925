#include "engine/graphics/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {
// Light and dark greys of every pattern: dark enough to read, light enough that course
// colours stay saturated.
constexpr unsigned char kLight = 255;
constexpr unsigned char kDark = 178;

unsigned char CheckerAt(float u, float v) {
  const int cu = static_cast<int>(u * 2.0f), cv = static_cast<int>(v * 2.0f);
  return ((cu + cv) % 2 == 0) ? kLight : kDark;
}

unsigned char StripesAt(float, float v) { return v < 0.5f ? kLight : kDark; }

// One chevron per tile: a band shaped like "^", pointing toward +V.
unsigned char ArrowAt(float u, float v) {
  const float fromCentre = std::abs(u - 0.5f);
  const float band = v + fromCentre;  // constant along each arm of the chevron
  const bool onArrow = band > 0.45f && band < 0.8f && fromCentre < 0.38f;
  return onArrow ? kLight : kDark;
}

unsigned char GridAt(float u, float v) {
  constexpr float kLine = 0.04f;
  const bool onLine = u < kLine || u > 1.0f - kLine || v < kLine || v > 1.0f - kLine;
  return onLine ? kDark : kLight;
}

unsigned char PatternAt(TextureKind kind, float u, float v) {
  switch (kind) {
    case TextureKind::Checker: return CheckerAt(u, v);
    case TextureKind::Stripes: return StripesAt(u, v);
    case TextureKind::Arrows: return ArrowAt(u, v);
    case TextureKind::Grid: return GridAt(u, v);
    case TextureKind::None: break;
  }
  return kLight;
}
}  // namespace

std::vector<Color32> GenerateTexture(TextureKind kind, int size) {
  size = std::clamp(size, 2, 1024);
  std::vector<Color32> texels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sample at texel centres so the pattern is symmetric.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const unsigned char grey = PatternAt(kind, u, v);
      texels[static_cast<std::size_t>(y * size + x)] = Color32{grey, grey, grey, 255};
    }
  }
  return texels;
}

}  // namespace ll
