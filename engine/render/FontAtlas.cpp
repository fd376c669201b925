/*
 * Bakes a regular and an optional bold face, each at several sizes, into one single-channel
 * texture, then turns strings into textured quads. Initialize reads and checks the files, packs
 * the glyphs in memory and uploads only the rows in use; it must succeed before text can be
 * measured or placed. Measure and Glyphs pick the same baked size, scale and advances, so a
 * measured width matches what is drawn. Metrics hands that measuring to the layout code as a
 * callback.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace ll {

namespace {
constexpr int kGlyphPadding = 2;              // texels between glyphs, so linear filtering never bleeds
constexpr unsigned char kMissingGlyph = '?';  // drawn for everything outside printable ASCII

// An unreadable file and an empty one both come back as an empty vector, which Initialize treats
// as a failed read.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
// The caller must make sure that the bytes exist, and at most 4 fit the result. Bytes 0x01 0x02
// give 0x0102, or 258.
std::uint32_t BigEndian(const std::vector<unsigned char>& data, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | data[at + static_cast<std::size_t>(i)];
  return value;
}

// stb_truetype trusts the file it is given; a truncated or foreign file would send it reading
// past the end. Every table the font's directory lists must lie inside the file.
bool TablesInsideFile(const std::vector<unsigned char>& file) {
  constexpr std::size_t kHeader = 12, kRecord = 16;
  if (file.size() < kHeader) return false;
  const std::size_t tables = BigEndian(file, 4, 2);
  // The directory itself must fit before its records are read: 10 tables need 12 + 160 = 172
  // bytes.
  if (tables == 0 || kHeader + tables * kRecord > file.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = kHeader + i * kRecord;
    // Widened to 64 bits so the sum cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32 bits and
    // pass the check.
    const std::uint64_t offset = BigEndian(file, record + 8, 4), length = BigEndian(file, record + 12, 4);
    if (offset + length > file.size()) return false;
  }
  return true;
}
}  // namespace

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

// Picks the first baked size that needs no more than 10% enlargement, which relies on the sizes
// being in ascending order. A baked size of 20 serves text up to 22 px; text too large for them
// all stretches the last one.
std::size_t FontAtlas::BakedIndexFor(float pixelSize) {
  for (std::size_t i = 0; i < kBakedSizes.size(); ++i) {
    if (pixelSize <= kBakedSizes[i] * 1.1f) return i;
  }
  return kBakedSizes.size() - 1;
}

// The result always lies inside a baked size's character list, so callers can index with it
// unchecked.
int FontAtlas::CharIndex(unsigned char c) {
  if (c < kFirstChar || c >= kFirstChar + kCharCount) c = kMissingGlyph;
  return c - kFirstChar;
}

bool FontAtlas::Initialize(const std::string& regularPath, const std::string& boldPath) {
  const std::vector<unsigned char> regularFile = ReadFile(regularPath);
  if (regularFile.empty()) {
    Log::Error("Font \"" + regularPath + "\" could not be read; interface text is not drawn");
    return false;
  }
  std::vector<unsigned char> boldFile = ReadFile(boldPath);
  if (boldFile.empty()) Log::Error("Font \"" + boldPath + "\" could not be read; titles use the regular face");

  std::vector<unsigned char> texels(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, texels.data(), kAtlasWidth, kAtlasHeight, 0, kGlyphPadding, nullptr)) {
    Log::Error("The font atlas could not be started; interface text is not drawn");
    return false;
  }
  // Both faces are packed through the same context and so share one texture. The regular face goes
  // first and has first claim on the space.
  auto bake = [&](const std::vector<unsigned char>& file, Face& face, const std::string& path) {
    stbtt_fontinfo info;
    // The directory check reads from the start of the file, so the font must start there too; a
    // font collection, whose first font lies further in, is refused.
    const bool wellFormed = TablesInsideFile(file) && stbtt_GetFontOffsetForIndex(file.data(), 0) == 0;
    if (!wellFormed || !stbtt_InitFont(&info, file.data(), 0)) {
      Log::Error("Font \"" + path + "\" is not a font stb_truetype can read");
      return false;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float perEm = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    // The descent is negative below the baseline, so subtracting it adds its depth. With 2048
    // units per em, an ascent of 1900, a descent of -500 and no gap, a line is 2400 / 2048, about
    // 1.17 em.
    face.lineHeightPerEm = static_cast<float>(ascent - descent + lineGap) * perEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1)) face.capHeightPerEm = static_cast<float>(y1) * perEm;
    for (std::size_t i = 0; i < kBakedSizes.size(); ++i) {
      std::vector<stbtt_packedchar> chars(kCharCount);
      // The smallest size is oversampled so small labels stay sharp between whole pixels.
      const unsigned int oversample = i == 0 ? 2u : 1u;
      stbtt_PackSetOversampling(&pack, oversample, oversample);
      // STBTT_POINT_SIZE makes the size measure the em, matching the em scale used for the line
      // and capital heights above. Offsets and advances come back in unsampled pixels even when
      // oversampling, so Glyphs treats all sizes alike.
      if (!stbtt_PackFontRange(&pack, file.data(), 0, STBTT_POINT_SIZE(kBakedSizes[i]), kFirstChar, kCharCount,
                               chars.data())) {
        Log::Error("Font \"" + path + "\" did not fit its atlas; interface text is not drawn");
        return false;
      }
      face.sizes[i].clear();
      for (const stbtt_packedchar& c : chars) {
        face.sizes[i].push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance, c.xoff2, c.yoff2});
      }
    }
    return true;
  };
  bool baked = bake(regularFile, regular_, regularPath);
  // A bold face that fails leaves boldLoaded_ false without failing Initialize; only the regular
  // face is required.
  boldLoaded_ = baked && !boldFile.empty() && bake(boldFile, bold_, boldPath);
  // Ends the packing before the early return, so the packer's working memory is freed on failure
  // as well.
  stbtt_PackEnd(&pack);
  if (!baked) return false;

  textureHeight_ = RowsInUse();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are tightly packed single bytes, while GL expects each row to start on a multiple of 4 by
  // default. The default is put back after the upload for other textures.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The packed area is row after row from the top, so its first rows are the texture's texels.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, textureHeight_, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Down to the lowest glyph of either face, with its padding below.
int FontAtlas::RowsInUse() const {
  int lowest = 0;
  for (const Face* face : {&regular_, &bold_}) {
    for (const std::vector<PackedChar>& size : face->sizes) {
      for (const PackedChar& c : size) lowest = std::max(lowest, static_cast<int>(c.y1));
    }
  }
  // Rounds up to whole steps: with a granularity of 64, a lowest row of 300 becomes 302 with
  // padding and then 320.
  const int rows = (lowest + kGlyphPadding + kRowGranularity - 1) / kRowGranularity * kRowGranularity;
  return std::clamp(rows, kRowGranularity, kAtlasHeight);
}

uilayout::FontMetrics FontAtlas::Metrics(FontFace face, float pixelSize) const {
  const Face& f = FaceFor(face);
  uilayout::FontMetrics metrics;
  metrics.lineHeight = f.lineHeightPerEm * pixelSize;
  metrics.capHeight = f.capHeightPerEm * pixelSize;
  // The callback keeps a pointer to this atlas, so the metrics must not be used after the atlas is
  // gone.
  metrics.measure = [this, face, pixelSize](std::string_view text) { return Measure(face, pixelSize, text); };
  return metrics;
}

float FontAtlas::Measure(FontFace face, float pixelSize, std::string_view text) const {
  if (!ready()) return 0.0f;
  const std::size_t index = BakedIndexFor(pixelSize);
  const std::vector<PackedChar>& chars = FaceFor(face).sizes[index];
  const float scale = pixelSize / kBakedSizes[index];
  float width = 0.0f;
  for (char c : text) {
    // UTF-8 continuation bytes belong to the character their lead byte already drew as "?".
    if ((static_cast<unsigned char>(c) & 0xC0u) == 0x80u) continue;
    width += chars[static_cast<std::size_t>(CharIndex(static_cast<unsigned char>(c)))].xadvance * scale;
  }
  return width;
}

// The origin is the left end of the baseline. Quads are appended to what the vector already holds,
// so several strings can share it.
void FontAtlas::Glyphs(FontFace face, float pixelSize, Vector2 origin, std::string_view text,
                       std::vector<GlyphQuad>& out) const {
  if (!ready()) return;
  const std::size_t index = BakedIndexFor(pixelSize);
  const std::vector<PackedChar>& chars = FaceFor(face).sizes[index];
  const float scale = pixelSize / kBakedSizes[index];
  const float texelWide = 1.0f / static_cast<float>(kAtlasWidth);
  // Texture coordinates divide by the cropped height that was uploaded, not by the full atlas
  // height.
  const float texelHigh = 1.0f / static_cast<float>(textureHeight_);
  float pen = origin.x;
  for (char c : text) {
    // Must skip the same bytes as Measure: a two-byte character such as 0xC3 0xA9 draws one "?"
    // and advances once.
    if ((static_cast<unsigned char>(c) & 0xC0u) == 0x80u) continue;
    const PackedChar& g = chars[static_cast<std::size_t>(CharIndex(static_cast<unsigned char>(c)))];
    if (g.x1 > g.x0) {
      // The atlas is y-down from the baseline; the screen is y-up.
      GlyphQuad quad;
      // With the baseline at 100 and scale 1, offsets of -12 and 3 give a quad from 97 to 112. The
      // quad's bottom therefore takes the glyph's lower texel row, y1.
      quad.min = {pen + g.xoff * scale, origin.y - g.yoff2 * scale};
      quad.max = {pen + g.xoff2 * scale, origin.y - g.yoff * scale};
      quad.uvMin = {static_cast<float>(g.x0) * texelWide, static_cast<float>(g.y1) * texelHigh};
      quad.uvMax = {static_cast<float>(g.x1) * texelWide, static_cast<float>(g.y0) * texelHigh};
      out.push_back(quad);
    }
    // Runs for glyphs without texels too, so they still take up their width.
    pen += g.xadvance * scale;
  }
}

}  // namespace ll
