#pragma once
#include <set>
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace ll {

// Patterns the renderer can paint on a surface without a texture file. Each is a grey-scale
// mask that multiplies the base colour, so one pattern serves every course colour.
enum class TextureKind {
  None,     // plain colour
  Checker,  // squares, two per tile each way
  Stripes,  // bands across the tile's V direction
  Arrows,   // chevrons pointing toward +V: booster pads, scrolled along the course
  Grid,     // thin lines on a plain face: floors that should read as distance
};

// The look of one renderer's surface. Every MeshRenderer owns its own instance, so scrolling one
// booster's texture never moves another's.
class Material {
 public:
  static constexpr std::string_view kBaseMap = "_BaseMap";

  Color color{1.0f, 1.0f, 1.0f, 1.0f};  // base colour, 0..1 per channel
  TextureKind texture = TextureKind::None;
  Vector2 textureTiling{1.0f, 1.0f};  // pattern repeats per face along U and V
  float rimStrength = 0.25f;          // 0..1, the light edge that makes figures stand out
  // 0..1, how much of the surface covers what lies behind it. Below 1 it is blended over the
  // opaque surfaces, farthest first, and throws no shadow; the colour's alpha is not drawn.
  float opacity = 1.0f;

  // Whether the renderer draws this surface see-through: an opacity below 1 (a broken one,
  // NaN or infinite, draws solid).
  bool seeThrough() const;
  // The opacity drawn: 0..1, 1 when broken.
  float drawnOpacity() const;

  // The base map's offset, in tiles. Other property names are not known: reading one returns
  // zero and writing one does nothing, each logged once per name.
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);

  // Offset wrapped into 0..1 so a texture that scrolls for hours keeps its precision.
  Vector2 wrappedBaseMapOffset() const;

 private:
  bool Knows(std::string_view property) const;

  Vector2 baseMapOffset_{0.0f, 0.0f};
  mutable std::set<std::string, std::less<>> reportedProperties_;
};

}  // namespace ll
