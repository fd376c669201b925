/*
 * Checks how a racer's meter turns its rank into a label, how rivals come by a display name and
 * how the runner finds its label on the race screen. The meter works during frames, so the tests
 * set its public fields, let a frame pass and read the texts. Names are drawn on the first frame,
 * which is why tests that change the name list spawn the race themselves and edit the list before
 * any frame runs.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"

#include "engine/ui/Text.h"
#include "game/course/DistanceMeter.h"
#include "tests/game/course/CourseTestSupport.h"

namespace ll::test {
namespace {

// The suffix depends on the whole number, not on its last digit, so 21 gives "21th". Zero and
// negative ranks give an empty text.
TEST(DistanceMeterRankTextTest, OnlyTheFirstThreeHaveTheirOwnSuffix) {
  struct Case {
    int rank;
    const char* text;
  };
  const Case cases[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {5, "5th"},     {10, "10th"}, {11, "11th"}, {12, "12th"},
      {13, "13th"}, {21, "21th"}, {22, "22th"}, {23, "23th"}, {101, "101th"}, {0, ""},      {-3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(game::DistanceMeter::RankText(c.rank), c.text) << c.rank;
}

class DistanceMeterTest : public CourseFixture {
 protected:
  game::DistanceMeter& meter(Component& racer) { return *racer.GetComponent<game::DistanceMeter>(); }
  // The label sits two levels below "Primary UI", so finding it takes a search deeper than the
  // direct children. Another label name gives a screen without a level label.
  Text& MakePrimaryUi(const char* labelName = "LevelInfo") {
    GameObject& ui = scene->CreateGameObject("Primary UI");
    GameObject& panel = scene->CreateGameObject("TopBar", &ui.transform());
    GameObject& label = scene->CreateGameObject(labelName, &panel.transform());
    return label.AddComponent<Text>();
  }
};

TEST_F(DistanceMeterTest, LabelShowsTheRankEveryFrameAndKeepsItForZeroOrLess) {
  Floor();
  Begin({.rivalStarts = {{3, 0.8f, 0}}});
  game::DistanceMeter& m = meter(rival());
  // The label goes to "7th" and then "2nd"; the last two ranks have no text and must leave "2nd"
  // standing instead of blanking it.
  for (int rank : {7, 2, 0, -1}) {
    m.positionInRace = rank;
    Frame();
  }
  EXPECT_EQ(m.playerPos->text, "2nd");
}

TEST_F(DistanceMeterTest, RivalsGetADisplayNameFromTheirList) {
  Floor();
  Begin({.rivalStarts = {{-3, 0.8f, 0}, {3, 0.8f, 0}, {5, 0.8f, 0}}});
  for (std::size_t i = 0; i < 3; ++i) {
    const game::DistanceMeter& m = meter(rival(i));
    ASSERT_TRUE(m.playerName);
    ASSERT_FALSE(m.playerNames.empty());
    EXPECT_NE(std::find(m.playerNames.begin(), m.playerNames.end(), m.playerName->text), m.playerNames.end())
        << m.playerName->text;
  }
  // The runner has no name label, so its reference stays empty.
  EXPECT_FALSE(meter(runner()).playerName);
}

// Each rival's name is one draw over its whole list, whatever the others drew: over many seeded
// starts every name turns up, two rivals share one in some races, and a list of one names all.
TEST_F(DistanceMeterTest, RivalsDrawTheirNamesFromTheWholeList) {
  struct Case {
    std::vector<std::string> names;
    std::size_t rivals;
  };
  const Case cases[] = {{{"Ace", "Blaze", "Comet"}, 3}, {{"Ace", "Blaze", "Comet", "Dash", "Echo"}, 4}, {{"Ace"}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.names.size()) + " names");
    std::set<std::string> given;
    int racesWithASharedName = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      // Each seed needs a new race, since a rival draws its name only once.
      ResetScene();
      Floor();
      game::RaceSetup setup;
      for (std::size_t i = 0; i < c.rivals; ++i) {
        // Starts are 2 apart: x is -3, -1, 1 and, with a fourth rival, 3.
        setup.rivalStarts.push_back({-3.0f + 2.0f * static_cast<float>(i), 0.8f, 0});
      }
      race = game::SpawnRace(*scene, setup);  // not started yet: the names are drawn on the first frame
      race.manager->availableModels.clear();  // no characters to draw: the names are the only draws
      for (const Ref<game::Enemy>& r : race.rivals) meter(*r).playerNames = c.names;
      // Seeded after spawning and right before the frame, so that the first number drawn from the
      // seed goes to a name.
      Random::InitState(seed);
      Frame();
      // A second stream with the same seed repeats the draws. Its range has to exclude the upper
      // bound, as the result is used as an index into the names.
      RandomStream expected(seed);
      // Multisets keep repeated names but ignore order, so it does not matter which rival draws
      // first.
      std::multiset<std::string> drawn, shown;
      for (const Ref<game::Enemy>& r : race.rivals) {
        drawn.insert(c.names[static_cast<std::size_t>(expected.Range(0, static_cast<int>(c.names.size())))]);
        shown.insert(meter(*r).playerName->text);
      }
      EXPECT_EQ(shown, drawn) << "seed " << seed;
      given.insert(shown.begin(), shown.end());
      // Fewer distinct names than rivals means a shared one: Ace, Ace, Blaze has 2 distinct names
      // for 3 rivals and counts.
      racesWithASharedName += std::set<std::string>(shown.begin(), shown.end()).size() < shown.size() ? 1 : 0;
    }
    EXPECT_EQ(given, std::set<std::string>(c.names.begin(), c.names.end()));
    EXPECT_GT(racesWithASharedName, 0);
  }
}

TEST_F(DistanceMeterTest, RivalWithoutNamesSaysSoAndKeepsItsLabel) {
  Floor();
  race = game::SpawnRace(*scene, {.rivalStarts = {{3, 0.8f, 0}}});  // not started yet
  game::DistanceMeter& m = meter(rival());
  m.playerNames.clear();
  m.playerName->text = "Rival";
  // Two frames, so that a message repeated on every frame would be counted twice.
  Frames(2);
  EXPECT_EQ(m.playerName->text, "Rival");
  EXPECT_EQ(log.Count("Rival 'Rival 1' has no display names to choose from; its name label stays as it is"), 1);
}

TEST_F(DistanceMeterTest, RunnerTakesTheRaceScreensLevelLabelWhenItAppears) {
  Floor();
  Begin();
  game::DistanceMeter& m = meter(runner());
  // With no race screen yet the label stays empty, and the meter must look again on a later frame.
  // Once the screen exists, one frame both finds the label and fills it in.
  Frame();
  EXPECT_FALSE(m.playerPos);
  Text& levelInfo = MakePrimaryUi();
  Frame();
  EXPECT_EQ(m.playerPos.get(), &levelInfo);
  EXPECT_EQ(levelInfo.text, "1st");
}

// Covers a scene with no race screen at all, then one whose only label has another name; both give
// null.
TEST_F(DistanceMeterTest, LevelLabelIsFoundOnlyUnderItsName) {
  EXPECT_EQ(game::FindPrimaryUiLevelInfo(*scene), nullptr);
  MakePrimaryUi("CoinCounter");
  EXPECT_EQ(game::FindPrimaryUiLevelInfo(*scene), nullptr);
}

}  // namespace
}  // namespace ll::test
