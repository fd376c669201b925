#include <gtest/gtest.h>

#include <string>

#include "game/menu/MainMenu.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

using game::ModelIDs;

class MenuWiringTest : public MenuFixture {};

// A builder that forgets a field hears of it once, by name, when the menu starts; the menu still
// opens its windows and draws its roster without the piece it lacks.
TEST_F(MenuWiringTest, AFieldTheBuilderForgotIsNamedOnceAtStartAndTheMenuStillWorks) {
  struct Case {
    const char* field;  // left unwired; nullptr: the menu as built
    void (*unwire)(game::MainMenu&);
  };
  const Case cases[] = {
      {nullptr, [](game::MainMenu&) {}},
      {"coinInfo", [](game::MainMenu& m) { m.coinInfo.reset(); }},
      {"settingsWindow", [](game::MainMenu& m) { m.settingsWindow.reset(); }},
      {"playLevelInfo", [](game::MainMenu& m) { m.playLevelInfo.reset(); }},
      {"rosterCards", [](game::MainMenu& m) { m.rosterCards.back().reset(); }},
      {"allModels", [](game::MainMenu& m) { m.allModels.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field ? c.field : "fully wired");
    scene = &engine->sceneManager().ResetToEmptyScene("Main menu", 0);
    menu = &game::BuildMainMenuScene(*scene);
    c.unwire(*menu);
    log.Clear();
    Frames(game::kCharacterCount);

    EXPECT_EQ(ErrorLines(log, "is not wired"), c.field ? 1 : 0);
    if (c.field) {
      EXPECT_EQ(log.Count(std::string("MainMenu on \"MainMenu\": field ") + c.field + " is not wired"), 1);
    }
    ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
    Frames(3);
    EXPECT_TRUE(menu->loadingDone);
    EXPECT_EQ(ErrorLines(log, "is not wired"), c.field ? 1 : 0) << "named once, not on every use";
  }
}

}  // namespace
}  // namespace ll::test
