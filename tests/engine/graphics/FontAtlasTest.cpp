#include "engine/render/FontAtlas.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/host/SdlWindow.h"
#include "tests/app/SystemLibrariesAtWork.h"

namespace ll::test {
namespace {

// The atlas's texture holds only the rows its glyphs use. Every glyph of both faces at every
// baked size must still lie inside it, and the lowest of them must have its texels there.
class FontAtlasTest : public ::testing::Test {
 protected:
  const SystemLibrariesAtWork driverAtWork_;  // first in, last out
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    window_ = SdlWindow::Create({.vsync = false}, error);
    if (!window_) GTEST_SKIP() << "no GL ES context on this machine: " << error;
  }
  void TearDown() override { window_.reset(); }

  // Every printable character of `face` at each baked size (and a little above, which picks the
  // next size up).
  static std::vector<GlyphQuad> AllGlyphs(const FontAtlas& atlas, FontFace face) {
    std::string printable;
    for (char c = ' '; c <= '~'; ++c) printable += c;
    std::vector<GlyphQuad> quads;
    for (float size : {10.0f, 24.0f, 30.0f, 52.0f, 60.0f, 112.0f, 200.0f}) {
      atlas.Glyphs(face, size, {0.0f, 0.0f}, printable, quads);
    }
    return quads;
  }

  std::unique_ptr<SdlWindow> window_;
};

TEST_F(FontAtlasTest, EveryGlyphLiesInsideATextureNoTallerThanItsGlyphsNeed) {
  FontAtlas atlas;
  ASSERT_TRUE(atlas.Initialize());
  float lowest = 0.0f;
  for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
    for (const GlyphQuad& quad : AllGlyphs(atlas, face)) {
      for (float v : {quad.uvMin.x, quad.uvMin.y, quad.uvMax.x, quad.uvMax.y}) {
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
      }
      lowest = std::max({lowest, quad.uvMin.y, quad.uvMax.y});
    }
  }
  EXPECT_GT(lowest, 0.9f) << "the rows below the lowest glyph are left out of the texture";
}

TEST_F(FontAtlasTest, TheLowestGlyphsTexelsAreInTheTexture) {
  FontAtlas atlas;
  ASSERT_TRUE(atlas.Initialize());
  std::vector<GlyphQuad> quads = AllGlyphs(atlas, FontFace::Bold);
  const GlyphQuad lowest = *std::max_element(quads.begin(), quads.end(), [](const GlyphQuad& a, const GlyphQuad& b) {
    return a.uvMin.y < b.uvMin.y;  // uvMin sits at the glyph's bottom edge
  });

  const int width = atlas.textureWidth(), height = atlas.textureHeight();
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas.texture(), 0);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  const int x0 = static_cast<int>(std::lround(lowest.uvMin.x * static_cast<float>(width)));
  const int x1 = static_cast<int>(std::lround(lowest.uvMax.x * static_cast<float>(width)));
  const int y0 = static_cast<int>(std::lround(lowest.uvMax.y * static_cast<float>(height)));
  const int y1 = static_cast<int>(std::lround(lowest.uvMin.y * static_cast<float>(height)));
  ASSERT_LE(y1, height);
  std::vector<unsigned char> texels(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0) * 4);
  glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  int inked = 0;
  for (std::size_t i = 0; i < texels.size(); i += 4) inked += texels[i] > 0 ? 1 : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_GT(inked, 0) << "the lowest glyph's texels were uploaded";
}

}  // namespace
}  // namespace ll::test
