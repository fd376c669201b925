#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/game/menu/MenuFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

struct PlayLevelCase {
  const char* name;
  std::optional<StoredEntry> saved;  // nullopt: a first start
  const char* shows;                 // the play button's level line
  int loads;                         // build index the button then loads
  int warnings;                      // log lines about the saved level, opening and play together
  friend void PrintTo(const PlayLevelCase& c, std::ostream* os) { *os << c.name; }
};

class PlayLevelInfoTest : public MenuFixture, public ::testing::WithParamInterface<PlayLevelCase> {};

// The play button names the level it starts as the race names it, and it starts that level.
TEST_P(PlayLevelInfoTest, ThePlayButtonNamesTheLevelItStarts) {
  const PlayLevelCase& c = GetParam();
  if (c.saved) SaveEntry("LevelProgression", *c.saved);
  OpenMenu();
  EXPECT_EQ(menu->playLevelInfo->text, c.shows);
  ASSERT_TRUE(UIEventSystem::PressButton("PlayButton"));
  Frame();
  EXPECT_EQ(engine->sceneManager().activeScene().buildIndex(), c.loads);
  EXPECT_EQ(WarningLines(log), c.warnings);
  EXPECT_EQ(WarningLines(log, "\"LevelProgression\""), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Saved, PlayLevelInfoTest,
                         ::testing::Values(PlayLevelCase{"Absent", std::nullopt, "Level 1", 2, 0},
                                           PlayLevelCase{"Training", StoredEntry{1}, "Training", 1, 0},
                                           PlayLevelCase{"FirstLevel", StoredEntry{2}, "Level 1", 2, 0},
                                           PlayLevelCase{"FifthLevel", StoredEntry{6}, "Level 5", 6, 0},
                                           PlayLevelCase{"Text", StoredEntry{std::string("six")}, "Level 1", 2, 1},
                                           PlayLevelCase{"MainMenu", StoredEntry{0}, "Level 1", 2, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PlayLevelCaptionTest, NamesLevelsAsTheRaceNumbersThem) {
  EXPECT_EQ(game::MainMenu::PlayLevelCaption(1), "Training");
  EXPECT_EQ(game::MainMenu::PlayLevelCaption(2), "Level 1");
  EXPECT_EQ(game::MainMenu::PlayLevelCaption(13), "Level 12");
  EXPECT_EQ(game::MainMenu::PlayLevelCaption(2147483647), "Level 2147483646");
}

}  // namespace
}  // namespace ll::test
