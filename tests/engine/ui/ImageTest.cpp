/*
 * Checks that an image's fill amount is clamped to 0 to 1 and that a value that is not a number is
 * refused with an error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

using ImageTest = SceneFixture;

TEST_F(ImageTest, FillAmountStaysWithinZeroToOne) {
  auto& bar = scene->CreateGameObject("Fill").AddComponent<Image>();
  struct Case {
    float given;
    float kept;
  };
  for (const Case c : {Case{0.3f, 0.3f}, Case{-1.0f, 0.0f}, Case{1.5f, 1.0f}, Case{1.0f, 1.0f}}) {
    bar.setFillAmount(c.given);
    EXPECT_EQ(bar.fillAmount(), c.kept) << c.given;
  }
  // The last case left the amount at 1, which must survive.
  bar.setFillAmount(std::nanf(""));
  EXPECT_EQ(bar.fillAmount(), 1.0f);
  EXPECT_TRUE(
      log.Contains("Image \"Fill\" was given a fill amount that is not a number; it is unchanged", LogLevel::Error));
}

}  // namespace
}  // namespace ll::test
