#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/menu/RosterCard.h"
#include "game/menu/RosterPrices.h"
#include "tests/game/menu/MenuFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

using game::CardMark;
using game::ModelIDs;

std::string CardName(ModelIDs id) { return std::string(game::CharacterOf(id).unlockKey) + "Card"; }

class RosterCardTest : public MenuFixture {
 protected:
  game::RosterCard& Card(ModelIDs id) { return *menu->rosterCards.at(static_cast<std::size_t>(id)); }

  // What the card shows, read off its labels as a player would.
  std::string Reads(ModelIDs id) {
    game::RosterCard& card = Card(id);
    const bool price = Shown(card.price), badge = Shown(card.badge);
    if (price == badge) return "(price " + std::to_string(price) + ", badge " + std::to_string(badge) + ")";
    if (badge) return card.badgeLabel->text;
    const Transform* coin = card.price->transform().Find("CoinIcon");
    const Image* icon = coin ? coin->gameObject().GetComponent<Image>() : nullptr;
    const bool coinShown = icon && coin->gameObject().activeSelf() && icon->icon == Icon::Coin;
    return (coinShown ? "coin " : "no coin ") + card.priceAmount->text;
  }
  static std::string Price(ModelIDs id) { return "coin " + std::to_string(game::RosterPrices::Of(id)); }

  Rect ScreenRectOf(const Ref<GameObject>& object) { return object->GetComponent<RectTransform>()->screenRect(); }
  Rect ScreenRectOf(ModelIDs id) { return Card(id).face->gameObject().GetComponent<RectTransform>()->screenRect(); }
};

struct MarksCase {
  const char* name;
  std::vector<ModelIDs> owned;  // besides the goalkeeper everyone has
  std::optional<StoredEntry> chosen;
  std::map<ModelIDs, std::string> reads;  // the rest read as locked with their price
  friend void PrintTo(const MarksCase& c, std::ostream* os) { *os << c.name; }
};

class RosterCardMarksTest : public RosterCardTest, public ::testing::WithParamInterface<MarksCase> {};

TEST_P(RosterCardMarksTest, EachCardSaysLockedWithItsPriceOwnedOrSelected) {
  const MarksCase& c = GetParam();
  for (ModelIDs id : c.owned) PlayerPrefs::SetString(game::CharacterOf(id).unlockKey, "True");
  if (c.chosen) SaveEntry("ChoosenCharacter", *c.chosen);
  OpenMenuAndDrawRoster();
  for (int i = 0; i < game::kCharacterCount; ++i) {
    const auto id = static_cast<ModelIDs>(i);
    const auto expected = c.reads.find(id);
    EXPECT_EQ(Reads(id), expected != c.reads.end() ? expected->second : Price(id)) << CardName(id);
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
  EXPECT_EQ(Reads(ModelIDs::clown), "Selected");
  EXPECT_EQ(Reads(ModelIDs::goalkeeper), "Owned");
  EXPECT_EQ(Card(ModelIDs::clown).mark(), CardMark::Selected);

  Select(ModelIDs::boxer);  // locked: looking is not choosing
  EXPECT_EQ(Reads(ModelIDs::boxer), Price(ModelIDs::boxer));
  EXPECT_EQ(Reads(ModelIDs::clown), "Selected");
  EXPECT_EQ(menu->unlockCost->text, std::to_string(game::RosterPrices::Of(ModelIDs::boxer)));
  EXPECT_TRUE(Shown(menu->unlockCostIcon));

  ASSERT_TRUE(UIEventSystem::PressButton("UnlockButton"));
  ASSERT_TRUE(UIEventSystem::PressButton("UnlockYesButton"));
  EXPECT_EQ(Reads(ModelIDs::boxer), "Selected");
  EXPECT_EQ(Reads(ModelIDs::clown), "Owned");
  EXPECT_EQ(menu->unlockCost->text, "");
  EXPECT_FALSE(Shown(menu->unlockCostIcon));
}

TEST_F(RosterCardTest, NoLabelOfTheCharacterWindowWritesADollar) {
  PlayerPrefs::SetString("Clown", "True");
  OpenMenuAndDrawRoster();
  Select(ModelIDs::hero);
  for (Text* text : scene->FindObjectsOfType<Text>()) {
    EXPECT_EQ(text->text.find('$'), std::string::npos) << text->gameObject().name() << ": " << text->text;
  }
}

// Every label of a card lies inside that card, so none reaches into the card above or beside it,
// and no two cards overlap.
TEST_F(RosterCardTest, EveryBadgeLockAndPriceStaysInsideItsOwnCard) {
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(UIEventSystem::PressButton("CharactersButton"));
  Wait(0.5);
  for (int i = 0; i < game::kCharacterCount; ++i) {
    const auto id = static_cast<ModelIDs>(i);
    const Rect card = ScreenRectOf(id);
    const game::RosterCard& labels = Card(id);
    for (const Ref<GameObject>& part : {labels.badge, labels.price, Ref<GameObject>(Entry(id).locker->gameObject())}) {
      const Rect rect = ScreenRectOf(part);
      EXPECT_GE(rect.xMin(), card.xMin()) << CardName(id) << " " << part->name();
      EXPECT_LE(rect.xMax(), card.xMax()) << CardName(id) << " " << part->name();
      EXPECT_GE(rect.yMin(), card.yMin()) << CardName(id) << " " << part->name();
      EXPECT_LE(rect.yMax(), card.yMax()) << CardName(id) << " " << part->name();
    }
    for (int j = i + 1; j < game::kCharacterCount; ++j) {
      const Rect other = ScreenRectOf(static_cast<ModelIDs>(j));
      const bool apart = other.xMin() >= card.xMax() || other.xMax() <= card.xMin() || other.yMin() >= card.yMax() ||
                         other.yMax() <= card.yMin();
      EXPECT_TRUE(apart) << CardName(id) << " and " << CardName(static_cast<ModelIDs>(j));
    }
  }
}

}  // namespace
}  // namespace ll::test
