/*
 * Checks generated textures by reading their texels, with no GL context needed. GenerateTexture
 * returns a square, row-by-row array, and the tests look at grey levels in chosen columns and rows
 * for each pattern's shape.
 */
#include <gtest/gtest.h>

#include "engine/graphics/ProceduralTexture.h"

namespace ll::test {
namespace {

unsigned char GreyAt(const std::vector<Color32>& texels, int size, int x, int y) {
  return texels[static_cast<std::size_t>(y * size + x)].r;
}

TEST(ProceduralTextureTest, PlainIsWhiteAndEveryPatternIsOpaqueGrey) {
  for (TextureKind kind :
       {TextureKind::None, TextureKind::Checker, TextureKind::Stripes, TextureKind::Arrows, TextureKind::Grid}) {
    const auto texels = GenerateTexture(kind, 16);
    // A size of 16 gives 16 x 16 = 256 texels.
    ASSERT_EQ(texels.size(), 256u);
    bool anyDark = false;
    for (const Color32& t : texels) {
      EXPECT_EQ(t.r, t.g);
      EXPECT_EQ(t.g, t.b);
      EXPECT_EQ(t.a, 255);
      anyDark = anyDark || t.r < 255;
    }
    EXPECT_EQ(anyDark, kind != TextureKind::None) << static_cast<int>(kind);
  }
}

TEST(ProceduralTextureTest, CheckerAlternatesQuarters) {
  const int size = 8;
  const auto texels = GenerateTexture(TextureKind::Checker, size);
  // At size 8 a quarter is 4 texels wide, so (1,1) and (6,6) lie in diagonal quarters and match,
  // while (6,1) lies beside them and differs.
  EXPECT_EQ(GreyAt(texels, size, 1, 1), GreyAt(texels, size, 6, 6));
  EXPECT_EQ(GreyAt(texels, size, 6, 1), GreyAt(texels, size, 1, 6));
  EXPECT_NE(GreyAt(texels, size, 1, 1), GreyAt(texels, size, 6, 1));
}

TEST(ProceduralTextureTest, ArrowsPointTowardPlusV) {
  // Along the centre column the chevron's tip lies higher (larger V) than its arms at the sides.
  const int size = 64;
  const auto texels = GenerateTexture(TextureKind::Arrows, size);
  // Scans a column from row 0, the lowest V, for the first full-white texel; -1 means the column
  // has none.
  auto firstLitRow = [&](int x) {
    for (int y = 0; y < size; ++y) {
      if (GreyAt(texels, size, x, y) == 255) return y;
    }
    return -1;
  };
  const int centre = firstLitRow(size / 2);
  const int side = firstLitRow(size / 2 - 16);
  ASSERT_GE(centre, 0);
  ASSERT_GE(side, 0);
  EXPECT_GT(centre, side);
  // Columns 16 and 47 mirror each other, since the centre of 64 columns falls between 31 and 32.
  EXPECT_EQ(firstLitRow(size / 2 - 16), firstLitRow(size / 2 + 15)) << "symmetric about the centre";
}

TEST(ProceduralTextureTest, SizeIsClampedToAUsableRange) {
  // Zero and negative sizes become 2, giving 4 texels; 5000 is cut to 1024.
  EXPECT_EQ(GenerateTexture(TextureKind::Stripes, 0).size(), 4u);
  EXPECT_EQ(GenerateTexture(TextureKind::Stripes, -5).size(), 4u);
  EXPECT_EQ(GenerateTexture(TextureKind::Stripes, 5000).size(), 1024u * 1024u);
}

}  // namespace
}  // namespace ll::test
