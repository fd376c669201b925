#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/UIControllers.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/Text.h"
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
    panel = game::SpawnHintPanel(*scene, *ui);
    card.emplace(panel.textAnimator->gameObject(), *ui);
    hint = panel.text.get();
    hint->text = "Old hint";
  }
  game::TutorialLevels& Zone(int number, Vector3 center = {0, 1, 150}, Vector3 size = {12, 2, 2}) {
    return game::SpawnTutorialZone(*scene, center, size, number, panel.textAnimator, *hint);
  }
  // The race starts as the start button starts it, so the race panel and the card come in.
  void BeginRace(game::RaceSetup setup = {}) {
    Begin(setup);
    ui->StartGamePressed();
    Simulate(kPastASlide);
  }
  void Enter(game::TutorialLevels& zone) { zone.OnTriggerEnter(collider(runner())); }
  void Leave(game::TutorialLevels& zone) { zone.OnTriggerExit(collider(runner())); }
  Transform& cardTransform() const { return panel.textAnimator->transform(); }
  std::string slideState() const { return panel.textAnimator->currentStateName(); }
  // Whether a zone fired `trigger` since the last look; the look takes it back, so the next
  // firing shows again (and the card stays where it was).
  bool Fired(const char* trigger) {
    const bool fired = panel.textAnimator->GetBool(trigger);
    panel.textAnimator->ResetTrigger(trigger);
    return fired;
  }

  game::UIManager* ui = nullptr;
  game::HintCard panel;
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

// A zone without a hint of its own still slides the card in, with the text the last hint left.
TEST_F(TutorialLevelsTest, AZoneWithoutAHintSlidesInWithThePreviousText) {
  game::TutorialLevels& vault = Zone(3);
  game::TutorialLevels& seven = Zone(7);
  game::TutorialLevels& negative = Zone(-1);
  BeginRace();
  Enter(vault);
  Simulate(kPastASlide);
  Leave(vault);
  Simulate(kPastASlide);
  for (game::TutorialLevels* zone : {&seven, &negative}) {
    SCOPED_TRACE(zone->tutorialNo);
    Enter(*zone);
    Simulate(kPastASlide);
    EXPECT_EQ(hint->text, "Auto Vault");
    EXPECT_TRUE(card->Shown()) << card->Describe();
    Leave(*zone);
    Simulate(kPastASlide);
    EXPECT_TRUE(card->Hidden()) << card->Describe();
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
  const bool onTheCard = hit.element && (&hit.element->transform() == &cardTransform() ||
                                         hit.element->transform().IsChildOf(cardTransform()));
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
  EXPECT_LT(placeOf(panel.textAnimator->gameObject()), placeOf(*ui->pauseMenu));
}

TEST_F(TutorialLevelsTest, RivalsChangeNothing) {
  game::TutorialLevels& zone = Zone(2);
  BeginRace({.rivalStarts = {{3, 0.8f, 0}}});
  zone.OnTriggerEnter(collider(rival()));
  EXPECT_FALSE(Fired("SlideIn"));
  Simulate(kPastASlide);
  EXPECT_TRUE(card->Hidden()) << card->Describe();
  EXPECT_EQ(hint->text, "Old hint");
  zone.OnTriggerEnter(collider(runner()));
  zone.OnTriggerExit(collider(rival()));
  EXPECT_FALSE(Fired("SlideOut"));
  Simulate(kPastASlide);
  EXPECT_TRUE(card->Shown()) << "a rival leaving takes the runner's hint away: " << card->Describe();
}

// Each zone answers for itself: entering a second zone slides the card in again with its hint,
// and leaving either zone slides the card out, though the runner is still in the other.
TEST_F(TutorialLevelsTest, OverlappingZonesSlideInOnEachEntryAndOutOnEachExit) {
  game::TutorialLevels& climb = Zone(5);
  game::TutorialLevels& vault = Zone(3);
  BeginRace();
  Enter(climb);
  EXPECT_TRUE(Fired("SlideIn"));
  EXPECT_EQ(hint->text, "Auto Climb");
  Enter(vault);
  EXPECT_TRUE(Fired("SlideIn"));
  EXPECT_EQ(hint->text, "Auto Vault");
  EXPECT_FALSE(Fired("SlideOut"));
  Leave(vault);
  EXPECT_TRUE(Fired("SlideOut"));
  EXPECT_FALSE(Fired("SlideIn"));
  EXPECT_EQ(hint->text, "Auto Vault") << "leaving shows no other hint";
  Leave(climb);
  EXPECT_TRUE(Fired("SlideOut"));
}

// Two overlapping zones run through by the physics: the card shows the hint of the one entered
// last, and starts leaving as the runner leaves the first, inside the second.
TEST_F(TutorialLevelsTest, OverlappingZonesShowTheHintEnteredLastUntilEitherIsLeft) {
  constexpr float kFirstZoneEnd = 11.0f, kSecondZoneEnd = 12.0f;
  Zone(0, {0, 1, kFirstZoneEnd - 1});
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
  EXPECT_GT(slidOutAt, kFirstZoneEnd);
  EXPECT_LT(slidOutAt, kSecondZoneEnd) << "the card stayed while the runner was out of the first zone";
  EXPECT_TRUE(card->Hidden()) << card->Describe();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);  // tutorial zones leave the game's speed alone
}

// The flag stands inside a hint zone, so the frozen runner never leaves it: the card fades out
// with the race panel at the finish, stays unseen under the end window, and a zone reached after
// the finish does not bring it back.
TEST_F(TutorialLevelsTest, TheCardFadesOutWithTheRacePanelAtTheFinish) {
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
  EXPECT_TRUE(card->Invisible()) << card->Describe();
  Enter(late);
  for (int i = 0; i < 250 && !ui->endGameWindow->gameObject().activeInHierarchy(); ++i) {
    Steps(1);
    ASSERT_TRUE(card->Invisible()) << card->Describe();
  }
  ASSERT_TRUE(ui->endGameWindow->gameObject().activeInHierarchy());
  Simulate(kPastASlide);
  EXPECT_TRUE(card->Invisible()) << "over the end window: " << card->Describe();
}

}  // namespace
}  // namespace ll::test
