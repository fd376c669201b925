/*
 * Checks that losing the window's focus during a race pauses it, leaves the race waiting for the
 * player, and does nothing before the start or after the end. The fixture builds a level with its
 * interface, and tests drive it by setting the focus flag, pressing named buttons and running
 * frames. A focus change is followed by at least one frame before its effect is checked. The
 * results are read from the race manager, the pause menu and the characters' ability to move.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/UIManager.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

// A level scene with its race interface, whose window the test takes the focus from.
class FocusPauseTest : public RaceFixture {
 protected:
  FocusPauseTest() { OpenLevel(); }

  void OpenLevel() {
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    Begin({.rivalStarts = {{2.0f, 0.8f, 0.0f}}});
  }
  // A fresh level scene, for tests that loop over cases.
  void Reopen() {
    // Order matters: OpenLevel must run on the emptied scene, and it also points ui at the new
    // interface in place of the one from the scene before.
    ResetScene();
    OpenLevel();
  }
  // A failed ASSERT here returns from this helper only and the calling test runs on, so callers
  // check the state they need themselves.
  void Start() { ASSERT_TRUE(UIEventSystem::PressButton("StartButton")); }
  void LoseFocus() {
    Application::SetFocused(false);
    Frame();
  }
  void RegainFocus() {
    Application::SetFocused(true);
    Frame();
  }
  bool MenuShown() const { return ui->pauseMenu && ui->pauseMenu->activeInHierarchy(); }

  // What a pause leaves behind, for comparing one way of pausing with another.
  struct PausedState {
    bool paused = false;
    bool menuShown = false;
    bool menuIn = false;
    bool runnerMoves = false;
    bool rivalMoves = false;
    float timeScale = 0.0f;
    bool operator==(const PausedState&) const = default;
  };
  // The values fill PausedState by position, so their order must match the field order. The pause
  // menu is read without a null check here, unlike in MenuShown.
  PausedState Observe() {
    return {race.manager->gamePaused, MenuShown(),     ui->pauseMenu->GetComponent<Animator>()->IsInState("Shown"),
            runner().canMove,         rival().canMove, Time::timeScale()};
  }

  game::UIManager* ui = nullptr;
};

TEST_F(FocusPauseTest, FocusLostDuringTheRacePausesItAsTheBackKeyDoes) {
  PausedState byBackKey, byFocusLoss;
  for (bool focusLoss : {false, true}) {
    SCOPED_TRACE(focusLoss ? "focus lost" : "back key");
    // The first pass uses the level the constructor opened; the second needs a fresh one because
    // the back key has left that race paused.
    if (focusLoss) Reopen();
    Start();
    Simulate(0.5f);
    ASSERT_TRUE(runner().canMove);
    if (focusLoss) {
      LoseFocus();
    } else {
      input->TapKey(KeyCode::Escape);
      Frame();
    }
    Simulate(0.5f);  // the menu's "In" has played
    (focusLoss ? byFocusLoss : byBackKey) = Observe();
  }
  EXPECT_TRUE(byBackKey.paused && byBackKey.menuShown && byBackKey.menuIn) << "the back key pauses";
  EXPECT_FALSE(byBackKey.runnerMoves || byBackKey.rivalMoves);
  // Compares all six fields at once, time scale included, so a field added to PausedState joins
  // the comparison by itself.
  EXPECT_EQ(byFocusLoss, byBackKey);
}

TEST_F(FocusPauseTest, RegainedFocusLeavesTheRaceWaitingForResume) {
  Start();
  Frame();
  LoseFocus();
  RegainFocus();
  // A second of running gives an unwanted automatic resume time to show itself.
  Simulate(1.0f);
  EXPECT_TRUE(race.manager->gamePaused);
  EXPECT_FALSE(runner().canMove);
  EXPECT_TRUE(MenuShown());
  ASSERT_TRUE(UIEventSystem::PressButton("ResumeButton"));
  EXPECT_FALSE(race.manager->gamePaused);
  EXPECT_TRUE(runner().canMove);
}

TEST_F(FocusPauseTest, FocusLostAndRegainedWithinOneFrameStillPauses) {
  Start();
  Frame();
  // The flag is true again by the time the frame runs, so polling its current value there would
  // miss the loss.
  Application::SetFocused(false);
  Application::SetFocused(true);
  Frame();
  EXPECT_TRUE(race.manager->gamePaused);
  EXPECT_TRUE(MenuShown());
}

TEST_F(FocusPauseTest, ARacePausedAlreadyStaysPausedWithItsMenuAsItWas) {
  struct Case {
    const char* name;
    bool menuClosed;  // ClosePauseMenu hides the menu and keeps the race paused
  };
  for (const Case c : {Case{"menu open", false}, Case{"menu closed", true}}) {
    SCOPED_TRACE(c.name);
    Reopen();
    Start();
    ASSERT_TRUE(UIEventSystem::PressButton("PauseButton"));
    if (c.menuClosed) ui->ClosePauseMenu();
    Simulate(0.5f);
    ASSERT_EQ(MenuShown(), !c.menuClosed);

    LoseFocus();  // the back key here would resume the race
    Simulate(0.5f);
    EXPECT_TRUE(race.manager->gamePaused);
    EXPECT_FALSE(runner().canMove);
    EXPECT_EQ(MenuShown(), !c.menuClosed);
  }
}

TEST_F(FocusPauseTest, NothingHappensBeforeTheStartOrOnceTheRaceIsOver) {
  LoseFocus();
  RegainFocus();
  EXPECT_FALSE(race.manager->gamePaused);
  EXPECT_FALSE(MenuShown());
  Start();
  Frame();
  EXPECT_FALSE(race.manager->gamePaused) << "a loss seen before the start is not replayed";
  EXPECT_TRUE(runner().canMove);

  race.manager->EndGame();
  Frame();
  LoseFocus();
  Simulate(4.0f);  // into the end window
  EXPECT_FALSE(MenuShown());
  // A second loss, now with the end window already up, must not bring the pause menu over it.
  RegainFocus();
  LoseFocus();
  Frame();
  EXPECT_FALSE(MenuShown());
  EXPECT_TRUE(ui->endGameWindow->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace ll::test
