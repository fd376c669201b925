/*
 * Checks how a slider keeps its value within its range and when it tells its listeners. The
 * fixture records what the change listener hears in one list, so tests can compare both the stored
 * value and the sequence of notifications. Setters act at once, so no frames are run. Misuse is
 * checked through the log lines it leaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Slider.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {
namespace {

class SliderTest : public SceneFixture {
 protected:
  SliderTest() : slider(scene->CreateGameObject("Progress").AddComponent<Slider>()) {
    slider.onValueChanged().AddListener([this](float v) { heard.push_back(v); });
  }
  Slider& slider;
  std::vector<float> heard;
};

TEST_F(SliderTest, ValueIsClampedToTheRange) {
  slider.setRange(0.0f, 100.0f);
  struct Case {
    float given;
    float kept;
  };
  const Case cases[] = {{50.0f, 50.0f},     {-5.0f, 0.0f},     {150.0f, 100.0f}, {99.5f, 99.5f},
                        {INFINITY, 100.0f}, {-INFINITY, 0.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    slider.setValue(c.given);
    EXPECT_EQ(slider.value(), c.kept) << c.given;
  }
}

TEST_F(SliderTest, ListenersHearEachChangeOnce) {
  slider.setRange(0.0f, 10.0f);
  slider.setValue(4.0f);
  slider.setValue(4.0f);
  slider.setValue(12.0f);
  slider.setValue(11.0f);  // clamps to the same 10
  EXPECT_EQ(heard, (std::vector<float>{4.0f, 10.0f}));
  slider.SetValueWithoutNotify(2.0f);
  EXPECT_EQ(slider.value(), 2.0f);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueInside) {
  slider.setRange(0.0f, 100.0f);
  slider.setValue(80.0f);
  slider.setMaxValue(50.0f);
  EXPECT_EQ(slider.value(), 50.0f);
  slider.setMinValue(60.0f);  // now above the maximum: an error, the value stays between the two
  EXPECT_GE(slider.value(), 50.0f);
  EXPECT_LE(slider.value(), 60.0f);
  EXPECT_TRUE(log.Contains("Slider \"Progress\" has its minimum above its maximum; its value is kept between the two",
                           LogLevel::Error));
  slider.setRange(-10.0f, -5.0f);
  EXPECT_EQ(slider.value(), -5.0f);
  // Nothing is heard between 50 and -5, so the inverted range must not announce a change.
  EXPECT_EQ(heard, (std::vector<float>{80.0f, 50.0f, -5.0f}));
}

TEST_F(SliderTest, WholeNumbersRoundTheValue) {
  slider.setRange(0.0f, 10.0f);
  slider.setValue(2.6f);
  // Switching the mode on rounds the value already held, 2.6 to 3, without a new setValue.
  slider.setWholeNumbers(true);
  EXPECT_EQ(slider.value(), 3.0f);
  slider.setValue(7.4f);
  EXPECT_EQ(slider.value(), 7.0f);
  slider.setValue(10.4f);
  EXPECT_EQ(slider.value(), 10.0f);
}

TEST_F(SliderTest, NormalizedValueIsThePlaceInTheRange) {
  slider.setRange(20.0f, 120.0f);
  slider.setValue(45.0f);
  // (45 - 20) / (120 - 20) = 0.25.
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
  // An empty range would mean dividing by zero; the place in it counts as 0.
  slider.setRange(5.0f, 5.0f);
  EXPECT_EQ(slider.normalizedValue(), 0.0f);
}

TEST_F(SliderTest, ValueThatIsNotANumberIsRefusedWithOneLine) {
  slider.setValue(0.4f);
  // NaN fails each comparison with a bound, so ordinary clamping would let it through. Five
  // refusals leave one log line, so a value that is bad every frame does not flood the log.
  for (int frame = 0; frame < 5; ++frame) slider.setValue(std::nanf(""));
  EXPECT_EQ(slider.value(), 0.4f);
  EXPECT_EQ(log.Count("Slider \"Progress\" was given a value that is not a number; it keeps its value"), 1);
}

}  // namespace
}  // namespace ll::test
