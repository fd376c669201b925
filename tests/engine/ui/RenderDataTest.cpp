/*
 * Checks the values and the order that the UI hands over for drawing, without drawing anything.
 * Tests build elements on the fixture's canvas, change resolution, scale, fades or slider values,
 * and read the derived screen sizes, colours and rectangles straight away. The draw list test
 * gathers items from two canvases through the event system and compares their names in order. The
 * last test sends a press through the same hierarchy, to show that a label lying over a button
 * does not swallow it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

namespace ll::test {
namespace {

// What the renderer reads off the elements: sizes in screen px, colours with the fades folded
// in, the slider's bar, and the order to draw in.
using RenderDataTest = UIFixture;

TEST_F(RenderDataTest, TextAndCornersScaleWithTheCanvasAndTheElement) {
  Text& label = Element("Coins", {0.5f, 0.5f}, {0, 0}, {400, 100}).gameObject().AddComponent<Text>();
  label.fontSize = 48;
  Image& face = Panel("Face", {540, 960}, {200, 60});
  face.shape = ImageShape::Rounded;
  struct Case {
    int width, height;
    float elementScale;
    float cornerRadius;
    float fontPx;
    float cornerPx;
  };
  // Expected sizes are the design size times the canvas scale times the element scale: at 540 wide
  // the canvas halves 48 to 24, and at 2160 the doubled canvas and the 0.5 element cancel out,
  // leaving 48. A negative radius comes out as 0.
  const Case cases[] = {
      {1080, 1920, 1.0f, 12.0f, 48.0f, 12.0f}, {540, 960, 1.0f, 12.0f, 24.0f, 6.0f},
      {2160, 3840, 0.5f, 12.0f, 48.0f, 12.0f}, {1080, 1920, 1.0f, 500.0f, 48.0f, 30.0f},  // capped at half of 60
      {1080, 1920, 1.0f, -4.0f, 48.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Screen::SetResolution(c.width, c.height);
    // The casts give both pointers one type, which the braced list needs; Text* and Image* side by
    // side would not compile.
    for (Component* element : {static_cast<Component*>(&label), static_cast<Component*>(&face)}) {
      element->transform().setLocalScale({c.elementScale, c.elementScale, 1.0f});
    }
    face.cornerRadius = c.cornerRadius;
    EXPECT_NEAR(label.screenFontSize(), c.fontPx, 1e-4) << c.width << " scale " << c.elementScale;
    EXPECT_NEAR(face.screenCornerRadius(), c.cornerPx, 1e-4) << c.width << " radius " << c.cornerRadius;
  }
}

TEST_F(RenderDataTest, EffectiveColourMultipliesEveryGroupAbove) {
  RectTransform& window = Element("Window", {0.5f, 0.5f}, {0, 0}, {600, 600});
  RectTransform& row = Element("Row", {0.5f, 0.5f}, {0, 0}, {500, 100}, &window.transform());
  Image& icon = row.gameObject().AddComponent<Image>();
  icon.color = {1.0f, 0.8f, 0.2f, 0.5f};
  auto& outer = window.gameObject().AddComponent<CanvasGroup>();
  auto& inner = row.gameObject().AddComponent<CanvasGroup>();
  struct Case {
    float outer, inner;
    bool innerEnabled;
    float alpha;
  };
  // The icon's own alpha of 0.5 is the first factor, so two groups at 0.5 give 0.5 × 0.5 × 0.5 =
  // 0.125. A disabled group drops out of the product, which brings that back to 0.25, and a
  // negative group alpha ends at 0, not below.
  for (const Case c : {Case{1, 1, true, 0.5f}, Case{0.5f, 1, true, 0.25f}, Case{0.5f, 0.5f, true, 0.125f},
                       Case{0.5f, 0.5f, false, 0.25f}, Case{2.0f, -1.0f, true, 0.0f}, Case{0, 1, true, 0.0f}}) {
    outer.alpha = c.outer;
    inner.alpha = c.inner;
    inner.setEnabled(c.innerEnabled);
    EXPECT_FLOAT_EQ(icon.effectiveColor().a, c.alpha) << c.outer << " " << c.inner << " " << c.innerEnabled;
    // Fades touch alpha alone; green must come through exactly, not premultiplied.
    EXPECT_EQ(icon.effectiveColor().g, 0.8f);
    EXPECT_EQ(icon.isShown(), c.alpha > 0.0f);
  }
}

TEST_F(RenderDataTest, SliderFillCoversTheSliderUpToItsValue) {
  RectTransform& bar = Element("Progress", {0, 0}, {100, 100}, {800, 40}, nullptr, {0, 0});
  auto& slider = bar.gameObject().AddComponent<Slider>();
  auto& fill = scene->CreateGameObject("Fill", &bar.transform()).AddComponent<RectTransform>();
  fill.Stretch();
  slider.setRange(0.0f, 200.0f);
  slider.setValue(50.0f);
  // The value is already 50 when the fill is attached, so attaching must size it without waiting
  // for a change: 50 of 200 is a quarter of 800 px, or 200.
  slider.setFillRect(&fill);
  EXPECT_FLOAT_EQ(fill.screenRect().x, 100.0f);
  EXPECT_FLOAT_EQ(fill.screenRect().width, 200.0f);
  slider.setValue(200.0f);
  EXPECT_FLOAT_EQ(fill.screenRect().width, 800.0f);
  slider.setMaxValue(400.0f);  // same value, half the range
  EXPECT_FLOAT_EQ(fill.screenRect().width, 400.0f);
  EXPECT_FLOAT_EQ(fill.screenRect().height, 40.0f);
}

TEST_F(RenderDataTest, DrawListFollowsSortOrderThenHierarchyAndSkipsWhatIsNotShown) {
  RectTransform& panel = Element("Panel", {0.5f, 0.5f}, {0, 0}, {100, 100});
  Element("Panel Title", {0.5f, 0.5f}, {0, 0}, {50, 20}, &panel.transform());
  Element("Later Sibling", {0.5f, 0.5f}, {0, 0}, {100, 100});
  Element("Switched Off", {0.5f, 0.5f}, {0, 0}, {100, 100}).gameObject().SetActive(false);
  Element("Faded", {0.5f, 0.5f}, {0, 0}, {100, 100}).gameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
  // Popups is given no RectTransform, and the expected list has no entry for it, while the
  // fixture's Canvas does appear.
  GameObject& popups = scene->CreateGameObject("Popups");
  popups.AddComponent<Canvas>().sortOrder = 1;
  popups.AddComponent<CanvasGroup>().alpha = 0.5f;
  Element("Popup", {0.5f, 0.5f}, {0, 0}, {100, 100}, &popups.transform());
  canvas.sortOrder = 0;

  std::vector<UIDrawItem> list;
  events().CollectDrawList(list);
  std::vector<std::string> names;
  for (const UIDrawItem& item : list) names.push_back(item.rect->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Panel", "Panel Title", "Later Sibling", "Popup"}));
  EXPECT_FLOAT_EQ(list.back().groupAlpha, 0.5f);
  EXPECT_EQ(list.back().canvasSortOrder, 1);
}

TEST_F(RenderDataTest, ALabelOnAButtonHandsThePressToTheButton) {
  int clicks = 0;
  Button& next = ButtonAt("Next", {540, 500}, {300, 120}, clicks);
  Element("Next Label", {0.5f, 0.5f}, {0, 0}, {300, 120}, &next.transform()).gameObject().AddComponent<Text>().text =
      "Next";
  // The hit is the label itself, so the click below has to pass up from child to parent to reach
  // the button.
  EXPECT_EQ(events().Raycast({540, 500}).element->gameObject().name(), "Next Label");
  Down(1, {540, 500});
  Up(1, {540, 500});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ll::test
