#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/menu/RosterCard.h"
#include "game/menu/RosterPrices.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

using game::CardMark;
using game::ModelIDs;

// Used in failure messages: an unlock key of "Clown" gives "ClownCard".
std::string CardName(ModelIDs id) { return std::string(game::CharacterOf(id).unlockKey) + "Card"; }

class RosterCardTest : public MenuFixture {
 protected:
  game::RosterCard& Card(ModelIDs id) { return *menu->rosterCards.at(static_cast<std::size_t>(id)); }

  // What the card shows, read off its labels as a player would: its price, then the lock or the
  // badge beside it.
  std::string Reads(ModelIDs id) {
    const game::RosterCard& card = Card(id);
    const bool lock = ShowsLock(id), badge = Shown(card.badge);
    const std::string price = Shown(PriceLabel(id)) ? Entry(id).textCost->text : "(no price)";
    if (lock == badge) return price + " (lock " + std::to_string(lock) + ", badge " + std::to_string(badge) + ")";
    return price + " " + (lock ? std::string("locked") : card.badgeLabel->text);
  }
  static std::string Price(ModelIDs id) { return "$" + std::to_string(game::RosterPrices::Of(id)); }
  static std::string Locked(ModelIDs id) { return Price(id) + " locked"; }
  Ref<GameObject> PriceLabel(ModelIDs id) { return Entry(id).textCost->gameObject(); }

  static bool Inside(const Rect& part, const Rect& whole) {
    return part.xMin() >= whole.xMin() && part.xMax() <= whole.xMax() && part.yMin() >= whole.yMin() &&
           part.yMax() <= whole.yMax();
  }
  static bool Apart(const Rect& a, const Rect& b) {
    return a.xMin() >= b.xMax() || a.xMax() <= b.xMin() || a.yMin() >= b.yMax() || a.yMax() <= b.yMin();
  }
  Rect ScreenRectOf(const Ref<GameObject>& object) { return object->GetComponent<RectTransform>()->screenRect(); }
  Text& NameLabel(ModelIDs id) {
    const Transform* name = Card(id).face->transform().Find("Name");
    if (!name) ADD_FAILURE() << CardName(id) << " has no name label";
    return name ? *name->gameObject().GetComponent<Text>() : *Entry(id).textCost;
  }
  // Where the camera shows the head joint of the card's figure, screen px from the bottom left.
  Vector2 HeadOnScreen(ModelIDs id) {
    const Camera& camera = *scene->FindObjectOfType<Camera>();
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vector3 head = Entry(id).transform().Find("Head")->position();
    const Vector4 clip = camera.ProjectionMatrix(screen.x / screen.y) * camera.ViewMatrix() * Vector4(head, 1.0f);
    return (Vector2(clip) / clip.w * 0.5f + 0.5f) * screen;
  }
  Rect ScreenRectOf(ModelIDs id) { return Card(id).face->gameObject().GetComponent<RectTransform>()->screenRect(); }
};

struct MarksCase {
  const char* name;
  std::vector<ModelIDs> owned;  // besides the goalkeeper everyone has
  std::optional<StoredEntry> chosen;
  std::map<ModelIDs, std::string> reads;  // what follows the price; the rest read as locked
  friend void PrintTo(const MarksCase& c, std::ostream* os) { *os << c.name; }
};

class RosterCardMarksTest : public RosterCardTest, public ::testing::WithParamInterface<MarksCase> {};

TEST_P(RosterCardMarksTest, EachCardShowsItsPriceAndSaysLockedOwnedOrSelected) {
  const MarksCase& c = GetParam();
  for (ModelIDs id : c.owned) PlayerPrefs::SetString(game::CharacterOf(id).unlockKey, "True");
  if (c.chosen) SaveEntry("ChoosenCharacter", *c.chosen);
  OpenMenuAndDrawRoster();
  for (int i = 0; i < game::kCharacterCount; ++i) {
    const auto id = static_cast<ModelIDs>(i);
    const auto expected = c.reads.find(id);
    EXPECT_EQ(Reads(id), Price(id) + " " + (expected != c.reads.end() ? expected->second : "locked")) << CardName(id);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, RosterCardMarksTest,
    ::testing::Values(
        MarksCase{"FirstStart", {}, std::nullopt, {{ModelIDs::goalkeeper, "Selected"}}},
        MarksCase{"TwoBoughtOneChosen",
                  {ModelIDs::clown, ModelIDs::skier},
                  StoredEntry{static_cast<int>(ModelIDs::skier)},
                  {{ModelIDs::goalkeeper, "Owned"}, {ModelIDs::clown, "Owned"}, {ModelIDs::skier, "Selected"}}},
        // A damaged choice races as the goalkeeper, so his card is the selected one.
        MarksCase{"ChoiceAsText",
                  {ModelIDs::clown},
                  StoredEntry{std::string("3")},
                  {{ModelIDs::goalkeeper, "Selected"}, {ModelIDs::clown, "Owned"}}},
        // Only an edited save chooses a character nobody bought: it stays for sale.
        MarksCase{
            "ChoiceNotBought", {}, StoredEntry{static_cast<int>(ModelIDs::hero)}, {{ModelIDs::goalkeeper, "Owned"}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RosterCardTest, TheSelectedMarkFollowsTheChoiceAndAPurchase) {
  PlayerPrefs::SetString("Clown", "True");
  PlayerPrefs::SetInt("Gold", game::RosterPrices::Of(ModelIDs::boxer));
  OpenMenuAndDrawRoster();
  Select(ModelIDs::clown);
  EXPECT_EQ(Reads(ModelIDs::clown), Price(ModelIDs::clown) + " Selected");
  EXPECT_EQ(Reads(ModelIDs::goalkeeper), "$0 Owned");
  EXPECT_EQ(Card(ModelIDs::clown).mark(), CardMark::Selected);

  Select(ModelIDs::boxer);  // locked: looking is not choosing
  EXPECT_EQ(Reads(ModelIDs::boxer), Locked(ModelIDs::boxer));
  EXPECT_EQ(Reads(ModelIDs::clown), Price(ModelIDs::clown) + " Selected");

  ASSERT_TRUE(UIEventSystem::PressButton("UnlockButton"));
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockYesButton"));
  EXPECT_EQ(Reads(ModelIDs::boxer), Price(ModelIDs::boxer) + " Selected");
  EXPECT_EQ(Reads(ModelIDs::clown), Price(ModelIDs::clown) + " Owned");
  EXPECT_EQ(menu->unlockCost->text, Price(ModelIDs::boxer));  // what it cost stays up
}

struct SelectedPriceCase {
  const char* name;
  ModelIDs id;
  const char* mark;  // what the card says beside its price once selected
  friend void PrintTo(const SelectedPriceCase& c, std::ostream* os) { *os << c.name; }
};

class RosterSelectedPriceTest : public RosterCardTest, public ::testing::WithParamInterface<SelectedPriceCase> {};

// The price over the unlock button and the card's own label read the same, whether the character
// is for sale, owned or the one the player races with.
TEST_P(RosterSelectedPriceTest, TheSelectedPriceAndTheCardReadDollarsAndTheCost) {
  const SelectedPriceCase& c = GetParam();
  PlayerPrefs::SetString("Clown", "True");
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  Select(c.id);
  EXPECT_EQ(menu->unlockCost->text, Price(c.id));
  EXPECT_EQ(Reads(c.id), Price(c.id) + " " + c.mark);
}

INSTANTIATE_TEST_SUITE_P(Characters, RosterSelectedPriceTest,
                         ::testing::Values(SelectedPriceCase{"Locked", ModelIDs::hero, "locked"},
                                           SelectedPriceCase{"Owned", ModelIDs::clown, "Selected"},
                                           SelectedPriceCase{"TheGoalkeeper", ModelIDs::goalkeeper, "Selected"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The grid reads left to right and row by row, as the roster's order goes, and the prices climb
// card after card from the cheapest to the dearest, but for the goalkeeper everyone owns.
TEST_F(RosterCardTest, PricesRiseCardByCardInReadingOrderAndTheGoalkeeperIsFree) {
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  Wait(0.5);
  std::vector<ModelIDs> cards;
  for (int i = 0; i < game::kCharacterCount; ++i) cards.push_back(static_cast<ModelIDs>(i));
  // Top row first (screen y grows upwards), then from the left.
  std::sort(cards.begin(), cards.end(), [this](ModelIDs a, ModelIDs b) {
    const Rect ra = ScreenRectOf(a), rb = ScreenRectOf(b);
    if (std::abs(ra.center().y - rb.center().y) > 1.0f) return ra.center().y > rb.center().y;
    return ra.center().x < rb.center().x;
  });
  std::vector<std::string> read;
  for (ModelIDs id : cards) read.push_back(CardName(id) + " " + Entry(id).textCost->text);
  const std::pair<ModelIDs, const char*> table[] = {
      {ModelIDs::amazon, "$350"}, {ModelIDs::baseball, "$370"},   {ModelIDs::bioHazzard, "$390"},
      {ModelIDs::clown, "$410"},  {ModelIDs::footballer, "$430"}, {ModelIDs::hero, "$450"},
      {ModelIDs::karate, "$470"}, {ModelIDs::goalkeeper, "$0"},   {ModelIDs::repairer, "$490"},
      {ModelIDs::volley, "$510"}, {ModelIDs::boxer, "$530"},      {ModelIDs::flatyBoss, "$550"},
      {ModelIDs::hockey, "$570"}, {ModelIDs::roller, "$590"},     {ModelIDs::skater, "$610"},
      {ModelIDs::skier, "$630"},  {ModelIDs::tennis, "$650"},
  };
  std::vector<std::string> expected;
  for (const auto& [id, price] : table) expected.push_back(CardName(id) + " " + price);
  EXPECT_EQ(read, expected);
}

// Each card names its character as the unlock question does: the display template's name.
TEST_F(RosterCardTest, EachCardShowsItsCharactersNameAsTheUnlockQuestionAsksIt) {
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  for (int i = 0; i < game::kCharacterCount; ++i) {
    const auto id = static_cast<ModelIDs>(i);
    const Text& name = NameLabel(id);
    EXPECT_TRUE(name.gameObject().activeInHierarchy()) << CardName(id);
    EXPECT_EQ(name.text, DisplayNameOf(id)) << CardName(id);
    if (id == ModelIDs::goalkeeper) continue;  // owned: no question to ask
    Select(id);
    ASSERT_TRUE(UIEventSystem::PressButton("UnlockButton"));
    EXPECT_EQ(menu->unlockInfo->text, "Unlock " + name.text + "?");
    ASSERT_TRUE(UIEventSystem::PressButton("UnlockNoButton"));
    Wait(0.3);
  }
  const std::pair<ModelIDs, const char*> someNames[] = {
      {ModelIDs::amazon, "Amazon"},
      {ModelIDs::goalkeeper, "Goal Keeper"},
      {ModelIDs::volley, "Volleyball Player"},
      {ModelIDs::tennis, "Tennis Player"},
  };
  for (const auto& [id, expected] : someNames) EXPECT_EQ(NameLabel(id).text, expected) << CardName(id);
}

// Every label of a card lies inside that card, apart from the others that can show with it, so
// none reaches into the card above or beside it, and no two cards overlap; the name stays under
// the figure's head.
TEST_F(RosterCardTest, EveryBadgeLockAndPriceStaysInsideItsOwnCardAndApart) {
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  Wait(0.5);
  for (int i = 0; i < game::kCharacterCount; ++i) {
    const auto id = static_cast<ModelIDs>(i);
    const Rect card = ScreenRectOf(id);
    const Ref<GameObject> price = PriceLabel(id), badge = Card(id).badge, lock = Entry(id).locker->gameObject();
    const Ref<GameObject> name = NameLabel(id).gameObject();
    for (const Ref<GameObject>& part : {badge, price, lock, name}) {
      EXPECT_TRUE(Inside(ScreenRectOf(part), card)) << CardName(id) << " " << part->name();
    }
    EXPECT_TRUE(Apart(ScreenRectOf(badge), ScreenRectOf(price))) << CardName(id);
    EXPECT_TRUE(Apart(ScreenRectOf(lock), ScreenRectOf(price))) << CardName(id);
    for (const Ref<GameObject>& part : {badge, price, lock}) {
      EXPECT_TRUE(Apart(ScreenRectOf(name), ScreenRectOf(part))) << CardName(id) << " " << part->name();
    }
    // The figure stands behind the card: its name goes under the head, never over it.
    EXPECT_LT(ScreenRectOf(name).yMax(), HeadOnScreen(id).y) << CardName(id);
    for (int j = i + 1; j < game::kCharacterCount; ++j) {
      EXPECT_TRUE(Apart(card, ScreenRectOf(static_cast<ModelIDs>(j))))
          << CardName(id) << " and " << CardName(static_cast<ModelIDs>(j));
    }
  }
}

}  // namespace
}  // namespace ll::test
