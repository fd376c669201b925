#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/UIControllers.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/Text.h"
#include "game/course/HintPanel.h"
#include "game/course/TutorialLevels.h"
#include "game/prefabs/CoursePrefabs.h"
#include "game/prefabs/HintPanelPrefabs.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/UIManager.h"
#include "tests/game/course/CourseTestSupport.h"
#include "tests/game/course/HintPanelProbe.h"

namespace ll::test {
namespace {

// Long enough for a slide of 0.3 s to be over, and a frame more.
constexpr float kPastASlide = 0.4f;

// The race interface with the training levels' hint card in it, on a long floor; the zones are
// told of the runner directly, or by the physics when the race runs.
class TutorialLevelsTest : public CourseFixture {
 protected:
  void SetUp() override {
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    panel = &game::SpawnHintPanel(*scene, *ui);
    card.emplace(*panel, *ui);
    hint = panel->text.get();
    hint->text = "Old hint";
  }
  game::TutorialLevels& Zone(int number, Vector3 center = {0, 1, 150}, Vector3 size = {12, 2, 2}) {
    return game::SpawnTutorialZone(*scene, center, size, number, panel->GetComponent<Animator>(), *hint);
  }
  // The race starts as the start button starts it, so the race panel and the card come in.
  void BeginRace(game::RaceSetup setup = {}) {
    Begin(setup);
    ui->StartGamePressed();
    Simulate(kPastASlide);
  }
  void Enter(game::TutorialLevels& zone) { zone.OnTriggerEnter(collider(runner())); }
  void Leave(game::TutorialLevels& zone) { zone.OnTriggerExit(collider(runner())); }
  std::string slideState() const { return panel->GetComponent<Animator>()->currentStateName(); }

  game::UIManager* ui = nullptr;
  game::HintPanel* panel = nullptr;
  std::optional<HintPanelProbe> card;
  Text* hint = nullptr;
};

TEST_F(TutorialLevelsTest, TheCardWaitsOffScreenUntilTheFirstZone) {
  Zone(0);
  Begin();
  EXPECT_TRUE(card->Hidden()) << card->Describe();
  ui->StartGamePressed();
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    ASSERT_TRUE(card->Hidden()) << "frame " << frame << ": " << card->Describe();
  }
  EXPECT_EQ(slideState(), "Away");
}

TEST_F(TutorialLevelsTest, EachZoneSlidesInWithItsMoveAndOutWhenLeft) {
  const char* expected[] = {"Auto Jump",     "Auto Roll",  "Auto Jump Over", "Auto Vault",
                            "Auto Wall Run", "Auto Climb", "Wall Jump"};
  std::vector<game::TutorialLevels*> zones;
  for (int n = 0; n < 7; ++n) zones.push_back(&Zone(n));
  BeginRace();
  for (int n = 0; n < 7; ++n) {
    Enter(*zones[static_cast<std::size_t>(n)]);
    Simulate(kPastASlide);
    EXPECT_EQ(hint->text, expected[n]);
    EXPECT_TRUE(card->Shown()) << n << ": " << card->Describe();
    EXPECT_EQ(card->Overlapped(), "") << n;
    Leave(*zones[static_cast<std::size_t>(n)]);
    Simulate(kPastASlide);
    EXPECT_TRUE(card->Hidden()) << n << ": " << card->Describe();
    EXPECT_EQ(hint->text, expected[n]) << "the text leaves with the card";
  }
}

// A zone without a hint of its own still slides the card in, with the text it had.
TEST_F(TutorialLevelsTest, AZoneWithoutAHintShowsTheTextTheCardHad) {
  game::TutorialLevels& noHint = Zone(7);
  game::TutorialLevels& negative = Zone(-1);
  BeginRace();
  for (game::TutorialLevels* zone : {&noHint, &negative}) {
    Enter(*zone);
    Simulate(kPastASlide);
    EXPECT_EQ(hint->text, "Old hint");
    EXPECT_TRUE(card->Shown()) << card->Describe();
    Leave(*zone);
    Simulate(kPastASlide);
  }
}

// Halfway through each slide the card is on its way between the left edge and its place, half
// faded; the slide takes the standard hint time.
TEST_F(TutorialLevelsTest, TheCardSlidesAcrossAndFadesOnItsWay) {
  game::TutorialLevels& zone = Zone(3);
  BeginRace();
  Enter(zone);
  Simulate(kPastASlide);
  const Rect home = card->rect();
  Leave(zone);
  Simulate(kPastASlide);
  const Rect away = card->rect();
  ASSERT_LT(away.xMax(), home.xMin());

  for (const bool entering : {true, false}) {
    const char* name = entering ? "in" : "out";
    entering ? Enter(zone) : Leave(zone);
    Simulate(UIAnimationTimings::kHintSlide * 0.5f);
    EXPECT_GT(card->rect().x, away.x) << name;
    EXPECT_LT(card->rect().x, home.x) << name;
    EXPECT_GT(card->alpha(), 0.05f) << name;
    EXPECT_LT(card->alpha(), 0.95f) << name;
    Simulate(UIAnimationTimings::kHintSlide * 0.5f + 0.05f);
  }
  EXPECT_TRUE(card->Hidden()) << card->Describe();
}

// A hint is only read: a finger on it reaches what lies beneath, and a pause menu opened while it
// shows is drawn over it.
TEST_F(TutorialLevelsTest, TheCardTakesNoFingerAndLiesUnderThePauseMenu) {
  game::TutorialLevels& zone = Zone(4);
  BeginRace();
  Enter(zone);
  Simulate(kPastASlide);
  ASSERT_TRUE(card->Shown()) << card->Describe();
  UIEventSystem& events = engine->GetOrAddSystem<UIEventSystem>();
  const UIHit hit = events.Raycast(card->rect().center());
  const bool onTheCard = hit.element && (&hit.element->transform() == &panel->transform() ||
                                         hit.element->transform().IsChildOf(panel->transform()));
  EXPECT_FALSE(onTheCard) << "the card took the finger meant for the game";

  ui->ShoWPauseMenu();
  Simulate(kPastASlide);
  std::vector<UIDrawItem> drawn;
  events.CollectDrawList(drawn);
  auto placeOf = [&drawn](const GameObject& object) {
    const auto at = std::find_if(drawn.begin(), drawn.end(),
                                 [&object](const UIDrawItem& item) { return &item.rect->gameObject() == &object; });
    return at - drawn.begin();
  };
  ASSERT_LT(placeOf(*ui->pauseMenu), static_cast<std::ptrdiff_t>(drawn.size())) << "the pause menu is not drawn";
  EXPECT_LT(placeOf(panel->gameObject()), placeOf(*ui->pauseMenu));
}

TEST_F(TutorialLevelsTest, RivalsChangeNothing) {
  game::TutorialLevels& zone = Zone(2);
  BeginRace({.rivalStarts = {{3, 0.8f, 0}}});
  zone.OnTriggerEnter(collider(rival()));
  Simulate(kPastASlide);
  EXPECT_TRUE(card->Hidden()) << card->Describe();
  EXPECT_EQ(hint->text, "Old hint");
  zone.OnTriggerEnter(collider(runner()));
  zone.OnTriggerExit(collider(rival()));
  Simulate(kPastASlide);
  EXPECT_TRUE(card->Shown()) << "a rival leaving takes the runner's hint away: " << card->Describe();
}

// Leaving the zone entered last while still in an earlier one brings the earlier hint back; the
// card goes only when the runner is in no zone.
TEST_F(TutorialLevelsTest, LeavingAnOverlappingZoneShowsTheHintStillAroundTheRunner) {
  game::TutorialLevels& climb = Zone(5);
  game::TutorialLevels& vault = Zone(3);
  BeginRace();
  Enter(climb);
  Enter(vault);
  Simulate(kPastASlide);
  EXPECT_EQ(hint->text, "Auto Vault");
  Leave(vault);
  Simulate(kPastASlide);
  EXPECT_EQ(hint->text, "Auto Climb");
  EXPECT_TRUE(card->Shown()) << card->Describe();
  EXPECT_TRUE(panel->shownZone() == &climb);
  Leave(climb);
  Simulate(kPastASlide);
  EXPECT_TRUE(card->Hidden()) << card->Describe();
}

// A card put together without the prefab, an animator and a text only: the first zone to reach
// it gives it the bookkeeping, and the zones share it.
TEST_F(TutorialLevelsTest, ZonesOfACardMadeWithoutAHintPanelShareOne) {
  GameObject& bare = scene->CreateGameObject("BareCard");
  UIControllers::Attach(bare, UIControllers::Hint(false), UIControllers::HintMotions({-1000, 0}));
  Text& label = bare.AddComponent<Text>();
  auto zone = [&](int number) -> game::TutorialLevels& {
    return game::SpawnTutorialZone(*scene, {0, 1, 150}, {12, 2, 2}, number, bare.GetComponent<Animator>(), label);
  };
  game::TutorialLevels& jump = zone(0);
  game::TutorialLevels& roll = zone(1);
  BeginRace();
  Enter(jump);
  Enter(roll);
  Leave(jump);
  Simulate(kPastASlide);
  ASSERT_NE(bare.GetComponent<game::HintPanel>(), nullptr);
  EXPECT_EQ(bare.GetComponent<Animator>()->currentStateName(), "Present");
  EXPECT_EQ(label.text, "Auto Roll");
  Leave(roll);
  Simulate(kPastASlide);
  EXPECT_EQ(bare.GetComponent<Animator>()->currentStateName(), "Away");
}

// Two overlapping zones run through by the physics: the card shows the one entered last and
// starts leaving only once the runner is out of both.
TEST_F(TutorialLevelsTest, OverlappingZonesShowTheHintEnteredLast) {
  constexpr float kSecondZoneEnd = 12.0f;
  Zone(0, {0, 1, kSecondZoneEnd - 2});
  Zone(5, {0, 1, kSecondZoneEnd - 1});
  BeginRace();
  std::vector<std::string> texts;
  float slidOutAt = -1.0f;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    if (texts.empty() || texts.back() != hint->text) texts.push_back(hint->text);
    if (slidOutAt < 0.0f && slideState() == "SlidingOut") slidOutAt = runner().transform().position().z;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Old hint", "Auto Jump", "Auto Climb"}));
  EXPECT_GT(slidOutAt, kSecondZoneEnd) << "the card left while the runner was still in the second zone";
  EXPECT_TRUE(card->Hidden()) << card->Describe();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);  // tutorial zones leave the game's speed alone
}

// The flag stands inside a hint zone: the card slides out at the finish, stays away under the
// end window, and a zone reached after the finish does not bring it back.
TEST_F(TutorialLevelsTest, TheFinishSlidesTheCardOutForGood) {
  constexpr float kFlagZ = 12.0f;
  Zone(0, {0, 1, kFlagZ}, {12, 2, 10});
  game::TutorialLevels& late = Zone(1);
  BeginRace();
  game::SpawnEndFlag(*scene, {0, 0.8f, kFlagZ}, {12, 3, 1}, *race.racers);
  bool shownBeforeTheFinish = false;
  for (int i = 0; i < 300 && !race.manager->gameEnded; ++i) {
    Steps(1);
    shownBeforeTheFinish = shownBeforeTheFinish || card->Shown();
  }
  ASSERT_TRUE(race.manager->gameEnded);
  EXPECT_TRUE(shownBeforeTheFinish);
  Simulate(kPastASlide);
  EXPECT_TRUE(card->Hidden()) << card->Describe();
  EXPECT_TRUE(panel->raceOver());
  Enter(late);
  for (int i = 0; i < 250 && !ui->endGameWindow->gameObject().activeInHierarchy(); ++i) {
    Steps(1);
    ASSERT_TRUE(card->Hidden()) << card->Describe();
  }
  ASSERT_TRUE(ui->endGameWindow->gameObject().activeInHierarchy());
  Simulate(kPastASlide);
  EXPECT_TRUE(card->Hidden()) << "over the end window: " << card->Describe();
}

}  // namespace
}  // namespace ll::test
