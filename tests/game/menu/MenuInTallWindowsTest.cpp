// The menu in windows of every shape: down the main window, the title, the three big buttons, the
// row of small ones and the ad banner along the bottom follow each other with no wide empty band
// between any two, however tall the window; the character window's cards reach down to the banner.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/AdTypes.h"
#include "engine/ui/AdCreativeLayout.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIEventSystem.h"
#include "tests/game/menu/MenuFixture.h"

namespace ll::test {
namespace {

// Of the play area's height. A 9:16 phone's widest gap, over the banner, is 6.6 %; the column used
// to leave 17 % under the title on a 9:20 phone and 23 % in a 540×1400 window.
constexpr float kWidestGapShare = 0.10f;

struct WindowCase {
  const char* name;
  int width;
  int height;
  friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

struct Piece {
  std::string name;
  Rect rect;
};

class MenuInTallWindowsTest : public MenuFixture, public ::testing::WithParamInterface<WindowCase> {
 protected:
  Rect ScreenRectOf(const std::string& name) {
    const GameObject* object = scene->Find(name);
    if (!object) ADD_FAILURE() << "no " << name;
    return object ? object->GetComponent<RectTransform>()->screenRect() : Rect{};
  }
  // Where the banner lies along the play area's bottom edge, as the ad overlay draws it.
  static Rect BannerStrip(const Rect& area) {
    Rect strip = adlayout::BannerRect(ads::AdSize::Banner, ads::AdPosition::Bottom, area.width, area.height);
    strip.x += area.x;
    strip.y += area.y;
    return strip;
  }
};

TEST_P(MenuInTallWindowsTest, NoGapDownTheMainWindowIsWiderThanAShareOfTheHeight) {
  Screen::SetResolution(GetParam().width, GetParam().height);
  OpenMenu();
  Frames(60);  // the main window has come in
  const Rect area = PlayArea::Current().rect;
  const std::vector<Piece> column{
      {"Title", ScreenRectOf("Title")},
      {"PlayButton", ScreenRectOf("PlayButton")},
      {"CharactersButton", ScreenRectOf("CharactersButton")},
      {"MoreCoinsButton", ScreenRectOf("MoreCoinsButton")},
      {"PrivacyButton", ScreenRectOf("PrivacyButton")},
      {"the banner", BannerStrip(area)},
  };
  for (std::size_t i = 1; i < column.size(); ++i) {
    const Piece &above = column[i - 1], &below = column[i];
    const float gap = above.rect.yMin() - below.rect.yMax();
    SCOPED_TRACE(above.name + " over " + below.name);
    EXPECT_GT(gap, 0.0f);  // in order, and apart
    EXPECT_LE(gap / area.height, kWidestGapShare);
  }
  // The small row stays a row.
  EXPECT_FLOAT_EQ(ScreenRectOf("ResetButton").center().y, ScreenRectOf("PrivacyButton").center().y);
}

// The grid keeps its rows under the stand and grows its cards with the height, so the last row
// ends just over the banner, and the cards still follow each other a row apart.
TEST_P(MenuInTallWindowsTest, TheCharacterCardsReachDownToTheBanner) {
  Screen::SetResolution(GetParam().width, GetParam().height);
  OpenMenu();
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  Frames(60);  // the character window has come in
  const Rect area = PlayArea::Current().rect;
  const Rect lastRow = ScreenRectOf("TennisCard"), banner = BannerStrip(area);
  EXPECT_GT(lastRow.yMin(), banner.yMax());
  EXPECT_LE((lastRow.yMin() - banner.yMax()) / area.height, kWidestGapShare);
  const Rect first = ScreenRectOf("AmazonCard"), below = ScreenRectOf("FootballerCard");
  EXPECT_GT(first.yMin(), below.yMax());
  EXPECT_LE((first.yMin() - below.yMax()) / area.height, 0.02f);
  EXPECT_FLOAT_EQ(first.height, lastRow.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuInTallWindowsTest,
                         ::testing::Values(WindowCase{"Phone540x960", 540, 960},
                                           WindowCase{"Landscape960x540", 960, 540},
                                           WindowCase{"TallPhone1080x2400", 1080, 2400},
                                           WindowCase{"Tall540x1400", 540, 1400}, WindowCase{"Tall400x1000", 400, 1000},
                                           WindowCase{"VeryTall300x1200", 300, 1200}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ll::test
