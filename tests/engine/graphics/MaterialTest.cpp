/*
 * Checks the base map offset, the opacity rules and that renderers do not share a material. The
 * offset is kept exactly as written, and wrappedBaseMapOffset derives the value within one tile
 * from it, so scrolling code can read, add and write back without losing whole turns. Bad names
 * and bad numbers leave the stored offset alone and are reported through the fixture's log.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class MaterialTest : public SceneFixture {};

TEST_F(MaterialTest, BaseMapOffsetReadsBackWhatWasWritten) {
  const Vector2 offsets[] = {{0.0f, 0.0f}, {0.25f, -0.5f}, {-3.75f, 12.5f}, {1000.0f, -0.001f}};
  Material material;
  for (Vector2 offset : offsets) {
    material.SetTextureOffset("_BaseMap", offset);
    // Exact equality holds because the offset is stored raw: -3.75 comes back as -3.75, not as its
    // wrapped 0.25.
    EXPECT_EQ(material.GetTextureOffset("_BaseMap"), offset);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(MaterialTest, ScrollingByRepeatedStepsAccumulates) {
  // The way a scrolling texture moves: read, add a step, write back, every frame.
  Material material;
  for (int frame = 0; frame < 10; ++frame) {
    material.SetTextureOffset(Material::kBaseMap, material.GetTextureOffset(Material::kBaseMap) + Vector2{0.0f, -0.1f});
  }
  // Ten steps of -0.1 add up to -1; had the getter returned wrapped values, the sum would have
  // stayed between 0 and 1. The tolerance covers 0.1 not being exact in binary.
  EXPECT_NEAR(material.GetTextureOffset(Material::kBaseMap).y, -1.0f, 1e-5f);
}

TEST_F(MaterialTest, UnknownPropertyIsIgnoredAndLoggedOncePerName) {
  Material material;
  material.SetTextureOffset("_BaseMap", {0.5f, 0.5f});
  material.SetTextureOffset("_MainTex", {9.0f, 9.0f});
  // An unknown name reads as zero, not as the 9 just written to it and not as the base map's 0.5.
  EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0.0f, 0.0f));
  material.GetTextureOffset("_MainTex");
  material.GetTextureOffset("_BumpMap");
  EXPECT_EQ(material.GetTextureOffset("_BaseMap"), Vector2(0.5f, 0.5f)) << "the base map is untouched";
  // One write and two reads used this name, yet it is logged once; the second name still gets its
  // own line.
  EXPECT_EQ(log.Count("Material has no texture property '_MainTex'; only '_BaseMap' can be offset"), 1);
  EXPECT_EQ(log.Count("Material has no texture property '_BumpMap'; only '_BaseMap' can be offset"), 1);
  EXPECT_TRUE(
      log.Contains("Material has no texture property '_MainTex'; only '_BaseMap' can be offset", LogLevel::Error));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(MaterialTest, NonFiniteOffsetKeepsThePreviousOne) {
  Material material;
  material.SetTextureOffset("_BaseMap", {0.25f, 0.75f});
  // One bad component rejects the whole pair: the valid 0 for y must not replace 0.75.
  material.SetTextureOffset("_BaseMap", {std::numeric_limits<float>::quiet_NaN(), 0.0f});
  material.SetTextureOffset("_BaseMap", {0.0f, std::numeric_limits<float>::infinity()});
  EXPECT_EQ(material.GetTextureOffset("_BaseMap"), Vector2(0.25f, 0.75f));
  // Unlike unknown names, each rejected offset is logged, so two bad writes give two lines.
  EXPECT_EQ(log.Count("Texture offset of '_BaseMap' must be finite; keeping the previous offset"), 2);
}

TEST_F(MaterialTest, WrappedOffsetStaysWithinOneTile) {
  struct Case {
    Vector2 offset, wrapped;
  };
  // The wrapped value is the offset less its floor, so negatives wrap upward: -1.75 less -2 is
  // 0.25. A whole number such as 3 wraps to 0, not 1.
  const Case cases[] = {
      {{0.25f, 0.5f}, {0.25f, 0.5f}},
      {{1.25f, 3.0f}, {0.25f, 0.0f}},
      {{-0.25f, -1.75f}, {0.75f, 0.25f}},
  };
  Material material;
  for (const Case& c : cases) {
    material.SetTextureOffset("_BaseMap", c.offset);
    EXPECT_NEAR(material.wrappedBaseMapOffset().x, c.wrapped.x, 1e-5f) << c.offset.x;
    EXPECT_NEAR(material.wrappedBaseMapOffset().y, c.wrapped.y, 1e-5f) << c.offset.y;
  }
}

// Only an opacity below 1 is drawn see-through; what is drawn is always a share between 0 and 1.
TEST_F(MaterialTest, OpacityBelowOneIsSeeThroughAndDrawnWithinZeroToOne) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  struct Case {
    float opacity;
    bool seeThrough;
    float drawn;
  };
  // Finite values are clamped, so -0.5 draws as 0 and 1.5 as 1. Values that are not finite count
  // as solid, and that includes minus infinity, which a plain clamp would have made invisible.
  const Case cases[] = {{1.0f, false, 1.0f}, {0.25f, true, 0.25f}, {0.0f, true, 0.0f},       {-0.5f, true, 0.0f},
                        {1.5f, false, 1.0f}, {kNaN, false, 1.0f},  {kInfinity, false, 1.0f}, {-kInfinity, false, 1.0f}};
  for (const Case& c : cases) {
    Material material;
    material.opacity = c.opacity;
    EXPECT_EQ(material.seeThrough(), c.seeThrough) << c.opacity;
    EXPECT_FLOAT_EQ(material.drawnOpacity(), c.drawn) << c.opacity;
  }
  EXPECT_FALSE(Material{}.seeThrough()) << "a new material is solid";
}

TEST_F(MaterialTest, EveryRendererOwnsItsMaterial) {
  auto& first = scene->CreateGameObject("pad a").AddComponent<MeshRenderer>();
  auto& second = scene->CreateGameObject("pad b").AddComponent<MeshRenderer>();
  first.material.SetTextureOffset("_BaseMap", {0.0f, 0.4f});
  // Scrolling one pad's texture must not scroll the other's, so a write through the first renderer
  // may not show in the second.
  EXPECT_EQ(second.material.GetTextureOffset("_BaseMap"), Vector2(0.0f, 0.0f));
}

}  // namespace
}  // namespace ll::test
