#include "engine/render/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ll::test {
namespace {

using uilayout::FontMetrics;

// Every character 10 px wide: widths are easy to reason about.
FontMetrics MonospaceFont() {
  FontMetrics font;
  font.lineHeight = 20.0f;
  font.capHeight = 14.0f;
  // Counts bytes, so the expected widths hold for the plain ASCII strings used here.
  font.measure = [](std::string_view text) { return 10.0f * static_cast<float>(text.size()); };
  return font;
}

// A text, the width of its box and the lines it wraps into.
struct WrapCase {
  const char* text;
  float width;
  std::vector<std::string> lines;
};

template <std::size_t N>
void ExpectWraps(const WrapCase (&cases)[N]) {
  for (const WrapCase& c : cases) {
    EXPECT_EQ(uilayout::WrapText(c.text, c.width, MonospaceFont()), c.lines) << c.text << " in " << c.width;
  }
}

TEST(UiLayoutTest, WrapsBeforeTheWordThatWouldCrossTheEdge) {
  const WrapCase cases[] = {
      {"TAP TO START", 200.0f, {"TAP TO START"}},
      {"TAP TO START", 120.0f, {"TAP TO START"}},  // exactly as wide as the box
      {"TAP TO START NOW", 119.0f, {"TAP TO", "START NOW"}},
      {"TAP TO START", 40.0f, {"TAP", "TO", "START"}},  // a word wider than the box keeps its own line
      {"Level\n3", 500.0f, {"Level", "3"}},
      {"Pop your\nway through", 70.0f, {"Pop", "your", "way", "through"}},
      {"", 100.0f, {""}},
  };
  ExpectWraps(cases);
}

// A paragraph's last word never stands alone when the line above can hand it a word.
TEST(UiLayoutTest, TheLastLineOfAParagraphNeverHoldsOneWordAlone) {
  const WrapCase cases[] = {
      // The end window's message: "level!" would be alone under the rest.
      {"Finish first to reach the next level!", 310.0f, {"Finish first to reach the", "next level!"}},
      {"Finish first to reach the next level!", 370.0f, {"Finish first to reach the next level!"}},  // one line
      {"TAP TO START", 119.0f, {"TAP", "TO START"}},
      {"one two three four", 130.0f, {"one two", "three four"}},
      // Three lines: only the last one takes a word, the lines above stay as they broke.
      {"aaa bbb ccc ddd eee fff ggg", 110.0f, {"aaa bbb ccc", "ddd eee", "fff ggg"}},
      {"Next level", 60.0f, {"Next", "level"}},  // two words stay as they break
      {"Go", 10.0f, {"Go"}},
      // The line above has one word only: handing it down would leave that line empty.
      {"aaaaaaaa bbbbbbbb cc", 100.0f, {"aaaaaaaa", "bbbbbbbb", "cc"}},
      // The two last words together are wider than the box: the word stays alone.
      {"aa bbbbbbbb cccccccc", 110.0f, {"aa bbbbbbbb", "cccccccc"}},
      // Each paragraph on its own: a word after an explicit break is meant to stand there.
      {"aaa bbb\nccc", 70.0f, {"aaa bbb", "ccc"}},
      {"Tap to start\nrun and jump", 90.0f, {"Tap", "to start", "run", "and jump"}},
  };
  ExpectWraps(cases);
}

TEST(UiLayoutTest, PlacesALineByEachOfTheNineAlignments) {
  const Rect box{100.0f, 200.0f, 300.0f, 100.0f};
  // "abcd" is 40 px wide; capitals 14 px tall in lines of 20 px.
  const float left = 100.0f, centre = 230.0f, right = 360.0f;
  const float upper = 300.0f - 17.0f, middle = 260.0f - 17.0f, lower = 220.0f - 17.0f;
  struct Case {
    TextAlignment alignment;
    float x, baseline;
  };
  const Case cases[] = {
      {TextAlignment::UpperLeft, left, upper},       {TextAlignment::UpperCenter, centre, upper},
      {TextAlignment::UpperRight, right, upper},     {TextAlignment::MiddleLeft, left, middle},
      {TextAlignment::MiddleCenter, centre, middle}, {TextAlignment::MiddleRight, right, middle},
      {TextAlignment::LowerLeft, left, lower},       {TextAlignment::LowerCenter, centre, lower},
      {TextAlignment::LowerRight, right, lower},
  };
  for (const Case& c : cases) {
    const std::vector<uilayout::TextLine> lines = uilayout::LayoutText("abcd", box, c.alignment, MonospaceFont());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].x, c.x) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(lines[0].baseline, c.baseline) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(lines[0].width, 40.0f);
  }
}

TEST(UiLayoutTest, CentresAWrappedBlockAndEachOfItsLines) {
  const Rect box{0.0f, 0.0f, 100.0f, 100.0f};
  // The whole string needs 110 px, so it wraps. The lines are centred by their own widths: (100 -
  // 20) / 2 = 40 and (100 - 80) / 2 = 10.
  const std::vector<uilayout::TextLine> lines =
      uilayout::LayoutText("ab abcdefgh", box, TextAlignment::MiddleCenter, MonospaceFont());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "ab");
  EXPECT_FLOAT_EQ(lines[0].x, 40.0f);
  EXPECT_FLOAT_EQ(lines[1].x, 10.0f);
  // The 40 px block is centred in the box: its first line starts 30 px below the top.
  EXPECT_FLOAT_EQ(lines[0].baseline - lines[1].baseline, 20.0f);
  EXPECT_FLOAT_EQ(lines[0].baseline, 70.0f - 17.0f);
}

}  // namespace
}  // namespace ll::test
