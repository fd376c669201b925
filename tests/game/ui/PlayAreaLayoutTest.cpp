// The game's own interfaces in windows of every shape: what the player needs stays whole, inside
// the play area and the window, and covers no more of the course than on the portrait phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/PlayArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIEventSystem.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/UIManager.h"
#include "tests/game/RaceFixture.h"
#include "tests/game/menu/MenuFixture.h"

namespace ll::test {
namespace {

struct Window {
  int width;
  int height;
};

constexpr Window kPortrait{540, 960};
const Window kWindows[] = {{540, 960}, {960, 540}, {1920, 1080}, {1080, 2400}, {540, 1200}, {800, 800}, {160, 90}};

std::string Shape(const Window& w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 1e-3f;  // px of rounding
  return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
         inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect ScreenRectOf(const Scene& scene, const std::string& name) {
  const GameObject* object = scene.Find(name);
  const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  return rect ? rect->screenRect() : Rect{0.0f, 0.0f, -1.0f, -1.0f};
}

// Each named element in each window: inside the play area and the window, no taller a share of
// the area than in the portrait window, and the named pairs apart.
void ExpectWholeInEveryWindow(const Scene& scene, const std::vector<std::string>& names,
                              const std::vector<std::pair<std::string, std::string>>& apart) {
  std::vector<float> portraitShare;
  Screen::SetResolution(kPortrait.width, kPortrait.height);
  for (const std::string& name : names)
    portraitShare.push_back(ScreenRectOf(scene, name).height / PlayArea::Current().rect.height);

  for (const Window& window : kWindows) {
    Screen::SetResolution(window.width, window.height);
    const Rect area = PlayArea::Current().rect;
    const Rect whole{0.0f, 0.0f, static_cast<float>(window.width), static_cast<float>(window.height)};
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i] + " in " + Shape(window));
      const Rect rect = ScreenRectOf(scene, names[i]);
      ASSERT_GT(rect.width, 0.0f);
      EXPECT_TRUE(Inside(rect, area));
      EXPECT_TRUE(Inside(rect, whole));
      EXPECT_LE(rect.height / area.height, portraitShare[i] * (1.0f + 1e-4f));
    }
    for (const auto& [first, second] : apart) {
      EXPECT_FALSE(Overlap(ScreenRectOf(scene, first), ScreenRectOf(scene, second)))
          << first << " and " << second << " in " << Shape(window);
    }
  }
}

class RaceInterfaceInAnyWindowTest : public RaceFixture {
 protected:
};

TEST_F(RaceInterfaceInAnyWindowTest, TheStartButtonAndTheCoinCounterStayWholeAndApart) {
  Floor();
  game::SpawnRaceInterface(*scene);
  Begin();
  Frames(120);  // the start screen's entrance has played
  ExpectWholeInEveryWindow(*scene, {"StartButton", "CoinCounter", "HandHint"}, {{"StartButton", "CoinCounter"}});
}

// A press where the player sees the start button starts the race in a landscape window.
TEST_F(RaceInterfaceInAnyWindowTest, ThePlayerStartsTheRaceByPressingTheButtonInALandscapeWindow) {
  Floor();
  game::SpawnRaceInterface(*scene);
  Begin();
  Frames(120);
  Screen::SetResolution(960, 540);
  const Vector2 centre = scene->Find("StartButton")->GetComponent<RectTransform>()->position();
  input->PointerDown(0, centre);
  Frame();
  input->PointerUp(0, centre);
  Frame();
  EXPECT_TRUE(race.manager->gameStarted);
}

class MainMenuInAnyWindowTest : public MenuFixture {};

TEST_F(MainMenuInAnyWindowTest, ThePlayButtonAndTheCoinCounterStayWholeAndApart) {
  OpenMenu();
  Frames(120);
  ExpectWholeInEveryWindow(*scene, {"PlayButton", "CoinCounter"}, {{"PlayButton", "CoinCounter"}});
}

}  // namespace
}  // namespace ll::test
