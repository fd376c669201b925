/*
 * Checks one halving step of a square tile texel by texel, then repeats the step down to a single
 * texel to check the size and colour of a whole chain.
 */
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace ll::test {
namespace {

TEST(MipChainTest, EachTexelIsTheRoundedMeanOfTheFourItCovers) {
  // A 4×4 tile: a black-and-white checker on the left half, four distinct texels top right,
  // one flat colour bottom right.
  const Color32 k{0, 0, 0, 255}, w{255, 255, 255, 255}, f{10, 20, 30, 40};
  // Texels run row by row, four to a row, though the line breaks below do not show it: the second
  // row is w, k, 3, 5.
  const std::vector<Color32> tile = {
      k, w, Color32{1, 0, 0, 0}, Color32{2, 0, 0, 0}, w, k, Color32{3, 0, 0, 0}, Color32{5, 0, 0, 0}, k, w, f, f, w, k,
      f, f,
  };
  const std::vector<Color32> half = mipchain::HalfSize(tile, 4);
  ASSERT_EQ(half.size(), 4u);
  EXPECT_EQ(half[0], (Color32{128, 128, 128, 255})) << "(0 + 255 + 255 + 0) / 4 rounds up";
  // Truncating would give 2 here. The red survives although alpha is 0, so colour is not weighted
  // by alpha.
  EXPECT_EQ(half[1], (Color32{3, 0, 0, 0})) << "11 / 4 = 2.75";
  EXPECT_EQ(half[2], (Color32{128, 128, 128, 255}));
  EXPECT_EQ(half[3], f);
}

TEST(MipChainTest, AChainFromAPatternTileEndsInOneTexelOfItsMean) {
  constexpr int kSize = 64;
  std::vector<Color32> texels(kSize * kSize);
  for (int i = 0; i < kSize * kSize; ++i)
    texels[static_cast<std::size_t>(i)] = (i / kSize + i) % 2 ? Color32{200, 100, 0, 255} : Color32{0, 100, 200, 255};
  int size = kSize, levels = 1;
  while (size > 1) {
    // HalfSize takes the side of the tile it is given, so size is halved only after the call.
    texels = mipchain::HalfSize(texels, size);
    size /= 2;
    ++levels;
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(size * size));
  }
  // Sides 64, 32, 16, 8, 4, 2 and 1 make seven levels, the full-size one included.
  EXPECT_EQ(levels, 7);
  EXPECT_EQ(texels[0], (Color32{100, 100, 100, 255}));
}

}  // namespace
}  // namespace ll::test
