/*
 * Drives the menu with the back key and checks when the quit question appears, how it is dismissed
 * and what confirming it does. SetUp opens the menu, draws the roster and finds the question, and
 * the tests go on from there. On the main window a back press raises the question, and a further
 * press or the Stay button drops it; with another window open, the first press closes that window
 * instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/platform/Application.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/ui/UIEventSystem.h"
#include "game/menu/QuitQuestion.h"
#include "tests/game/menu/MenuFixture.h"

namespace ll::test {
namespace {

class QuitQuestionTest : public MenuFixture {
 protected:
  void SetUp() override {
    OpenMenuAndDrawRoster();
    question = scene->FindObjectOfType<game::QuitQuestion>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
    // without checking it again.
    ASSERT_NE(question, nullptr);
  }

  bool QuestionShown() { return Shown(question->window); }
  bool CharacterWindowIn() { return menu->CharacterSelectionWindow->IsInState("On"); }

  game::QuitQuestion* question = nullptr;
};

TEST_F(QuitQuestionTest, BackKeyOnTheMainWindowAsksWithoutQuitting) {
  ASSERT_FALSE(QuestionShown());
  PressBackKey();
  EXPECT_TRUE(QuestionShown());
  Wait(0.5);
  EXPECT_TRUE(question->window->GetComponent<Animator>()->IsInState("Shown"));
  EXPECT_FALSE(Application::quitRequested());
}

struct StayCase {
  const char* name;
  bool backKey;  // else the Stay button
};

class QuitQuestionStayTest : public QuitQuestionTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(QuitQuestionStayTest, ClosesTheQuestionAndTheGameGoesOn) {
  PressBackKey();
  Wait(0.5);
  ASSERT_TRUE(QuestionShown());
  // Taken with the question already up, so the comparison covers just the closing.
  const auto before = store->Snapshot();
  if (GetParam().backKey)
    PressBackKey();
  else
    ASSERT_TRUE(UIEventSystem::PressButton("QuitNoButton"));
  Wait(0.5);
  EXPECT_FALSE(QuestionShown());
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(store->Snapshot(), before);
  // And the back key asks again.
  PressBackKey();
  EXPECT_TRUE(QuestionShown());
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitQuestionStayTest,
                         ::testing::Values(StayCase{"BackKey", true}, StayCase{"StayButton", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(QuitQuestionTest, QuitAsksThePlatformToEndTheGameAndLeavesTheProgressAsItWas) {
  PressBackKey();
  Wait(0.5);
  const auto before = store->Snapshot();
  ASSERT_FALSE(Application::quitRequested());
  // Silences any click still sounding, so that isPlaying below has to come from the Quit button.
  Click().Stop();
  ASSERT_TRUE(UIEventSystem::PressButton("QuitYesButton"));
  // No Frame call lies between the press and these checks, so the quit request has to be made
  // during the press itself.
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_TRUE(Click().isPlaying());
  EXPECT_EQ(store->Snapshot(), before);
  EXPECT_EQ(engine->sceneManager().activeScene().buildIndex(), 0);
}

// Each window the back key closes before the question: how to open it, and whether it is open.
struct OpenWindowCase {
  const char* name;
  const char* openingButton;
  Ref<GameObject> game::MainMenu::*window;  // null: the character window, which slides
};

class BackKeyClosesWindowFirstTest : public QuitQuestionTest, public ::testing::WithParamInterface<OpenWindowCase> {
 protected:
  bool WindowOpen() {
    // A pointer to member lets a case name a field before any menu exists; here it is applied to
    // this test's own menu.
    const auto window = GetParam().window;
    return window ? Shown(menu->*window) : CharacterWindowIn();
  }
};

TEST_P(BackKeyClosesWindowFirstTest, ThenAsksOnTheMainWindow) {
  // Installed for all cases though only PrivacyPopUp depends on it: with a browser present its
  // button would show no pop-up, and the check that the window is open would fail.
  auto opener = std::make_shared<RecordingUrlOpener>();
  opener->SetBrowserMissing(true);  // the privacy button opens its pop-up
  Application::SetUrlOpener(opener);
  ASSERT_TRUE(UIEventSystem::PressButton(GetParam().openingButton));
  Wait(1.0);
  ASSERT_TRUE(WindowOpen());

  PressBackKey();
  Wait(1.0);
  EXPECT_FALSE(WindowOpen());
  // One press closes one thing: the window uses up this press, and the question waits for the
  // next.
  EXPECT_FALSE(QuestionShown());

  PressBackKey();
  EXPECT_TRUE(QuestionShown());
  EXPECT_FALSE(Application::quitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BackKeyClosesWindowFirstTest,
    ::testing::Values(OpenWindowCase{"CharacterWindow", "CharactersButton", nullptr},
                      OpenWindowCase{"ResetQuestion", "ResetButton", &game::MainMenu::resetQuestion},
                      OpenWindowCase{"PrivacyPopUp", "PrivacyButton", &game::MainMenu::privacyPopUp},
                      OpenWindowCase{"MoreCoinsPopUp", "MoreCoinsButton", &game::MainMenu::popupMoreCoins}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ll::test
