#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/UiLayout.h"

namespace ll {

enum class FontFace { Regular, Bold };

// One glyph ready to draw: where it lands (screen px, origin bottom-left) and its texels.
struct GlyphQuad {
  Vector2 min, max;      // screen px
  Vector2 uvMin, uvMax;  // atlas texture coordinates, uvMin at `min`
};

// The interface's text: DejaVu Sans (Bold for titles) baked by stb_truetype into one
// single-channel texture at a few sizes and drawn with linear filtering, each label from the
// baked size nearest above it so glyphs are only ever scaled a little. The printable ASCII range
// is baked; anything else draws as "?".
class FontAtlas {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  FontAtlas() = default;
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Needs a current GL context. A font that cannot be read logs one line: a missing bold face
  // falls back to the regular one, a missing regular face leaves text undrawn (false).
  bool Initialize(const std::string& regularPath = kRegularPath, const std::string& boldPath = kBoldPath);
  bool ready() const { return texture_ != 0; }
  GLuint texture() const { return texture_; }
  int textureWidth() const { return kAtlasWidth; }  // texels
  int textureHeight() const { return textureHeight_; }

  // Line height, capital height and widths at `pixelSize` (screen px per em).
  uilayout::FontMetrics Metrics(FontFace face, float pixelSize) const;
  float Measure(FontFace face, float pixelSize, std::string_view text) const;
  // The glyphs of one line whose baseline starts at `origin`; appended to `out`.
  void Glyphs(FontFace face, float pixelSize, Vector2 origin, std::string_view text, std::vector<GlyphQuad>& out) const;

 private:
  static constexpr int kFirstChar = 32, kCharCount = 95;                    // printable ASCII
  static constexpr std::array<float, 3> kBakedSizes{24.0f, 52.0f, 112.0f};  // px per em
  // The glyphs are packed into this area, and only its rows down to the lowest glyph become the
  // texture: both faces fill about 700 of the 1024 rows. A face that no longer fits says so in
  // the log.
  static constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;  // texels
  // The texture's rows start at the top and stop at a multiple of this below the lowest glyph.
  static constexpr int kRowGranularity = 32;

  // A glyph's place in the atlas at one baked size (texels) and its offsets from the pen (px).
  struct PackedChar {
    unsigned short x0, y0, x1, y1;
    float xoff, yoff, xadvance, xoff2, yoff2;
  };
  struct Face {
    std::array<std::vector<PackedChar>, kBakedSizes.size()> sizes;
    float lineHeightPerEm = 1.2f;
    float capHeightPerEm = 0.73f;
  };

  const Face& FaceFor(FontFace face) const { return face == FontFace::Bold && boldLoaded_ ? bold_ : regular_; }
  static std::size_t BakedIndexFor(float pixelSize);
  static int CharIndex(unsigned char c);
  int RowsInUse() const;

  Face regular_, bold_;
  bool boldLoaded_ = false;
  int textureHeight_ = kAtlasHeight;  // texels
  GLuint texture_ = 0;
};

}  // namespace ll
