/*
 * Plays the race interface on a bare floor from the opening of a level scene through start, pause
 * and finish to the end window, and compares what the player sees with what the store holds. The
 * tests open a scene over a chosen saved level and balance, press buttons by name, mostly set the
 * finishing place by hand and then step to set seconds after the finish. They rely on one
 * timeline: the end window and the saved level at 3 s, the coin burst at 4 s, the count into the
 * balance from 5 s. Cases of a table each get a fresh scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/course/DistanceMeter.h"
#include "game/prefabs/CoursePrefabs.h"
#include "game/prefabs/InterfaceKit.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/ParticleControlScript.h"
#include "game/ui/UIManager.h"
#include "tests/game/RaceFixture.h"
#include "tests/game/ui/SavedEntry.h"

namespace ll::test {
namespace {

constexpr int kLastSceneInBuild = 30;  // build indices above this are missing

class RaceInterfaceTest : public RaceFixture {
 protected:
  RaceInterfaceTest() {
    // Indices from 0 to 30 give empty scenes, enough for the active build index to tell where a
    // button led. Outside that range the definition is empty, which makes the scene one that
    // cannot be loaded.
    engine->sceneManager().SetProvider([](int index) -> SceneDefinition {
      if (index < 0 || index > kLastSceneInBuild) return {};
      return {"scene " + std::to_string(index), [](Scene&) {}};
    });
  }

  // A level scene opened with this saved progress; nullopt leaves "LevelProgression" absent.
  void Open(std::optional<int> levelProgression, int gold) {
    if (levelProgression) PlayerPrefs::SetInt("LevelProgression", *levelProgression);
    PlayerPrefs::SetInt("Gold", gold);
    OpenAsSaved();
  }
  // A level scene opened with whatever the store holds.
  void OpenAsSaved() {
    // The entries must be in the store by now: the interface reads level and balance as the scene
    // starts, in Begin.
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    Begin();
  }
  // A fresh scene over a fresh store holding these entries, the log cleared.
  void OpenWith(const StoredEntry& level, const StoredEntry& gold) {
    ResetScene();
    PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
    SaveEntry("LevelProgression", level);
    SaveEntry("Gold", gold);
    // Cleared after the entries are saved and before the scene opens, so later counts of log lines
    // cover just this scene.
    log.Clear();
    OpenAsSaved();
  }
  void Start() { ASSERT_TRUE(UIEventSystem::PressButton("StartButton")); }
  // The runner crosses the finish in `place`.
  void Finish(int place) {
    // The place is put on the meter by hand, so coming in fifth takes no real race.
    meter().positionInRace = place;
    Frame();  // the position label catches up
    race.manager->EndGame();
  }
  void BackKey() {
    input->TapKey(KeyCode::Escape);
    Frame();
  }
  // Seconds since the finish; the end sequence counts from it.
  void Until(double secondsAfterFinish) {
    while (Time::time() < finishedAt + secondsAfterFinish) Frame();
  }
  // Ends the race and notes the moment Until counts from. The time is read after Finish has run
  // its frame, so second 0 is the end of the race itself. Until needs this first: finishedAt
  // starts at 0, and it would otherwise count from time zero.
  void FinishNow(int place) {
    Finish(place);
    finishedAt = Time::time();
  }
  game::DistanceMeter& meter() { return *runner().GetComponent<game::DistanceMeter>(); }
  // An empty reference counts as not shown.
  bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
  int Gold() { return PlayerPrefs::GetInt("Gold"); }
  int Level() { return PlayerPrefs::GetInt("LevelProgression"); }
  int ActiveBuildIndex() { return engine->sceneManager().activeScene().buildIndex(); }

  game::UIManager* ui = nullptr;
  double finishedAt = 0.0;
};

TEST_F(RaceInterfaceTest, SceneStartWiresTheRunnerAndShowsTheBalance) {
  Open(5, 1234);
  EXPECT_EQ(ui->coinInfo->text, "1234");
  EXPECT_EQ(ui->GoldAtStart(), 1234);
  EXPECT_TRUE(Shown(ui->coinCounter));
  // Compares identity, not content: the runner has to steer by this interface's own joystick, and
  // its meter has to hold this interface's own playerPos.
  EXPECT_EQ(runner().joystick.get(), ui->joystick.get());
  EXPECT_EQ(meter().playerPos.get(), ui->playerPos.get());
  ASSERT_TRUE(ui->UImanagerAnimator);
  EXPECT_EQ(ui->UImanagerAnimator.get(), ui->GetComponent<Animator>());
  EXPECT_EQ(game::UIManager::Instance.get(), ui);
  EXPECT_EQ(game::FindPrimaryUiLevelInfo(*scene), ui->levelInfo.get());
  EXPECT_TRUE(Shown(ui->gameStartButton) && Shown(ui->handUI));
  EXPECT_FALSE(Shown(ui->buttonPause));
  EXPECT_FALSE(race.manager->gameStarted);
}

TEST_F(RaceInterfaceTest, AFieldTheBuilderForgotIsNamedOnceAtStartAndItsHandlersSkipIt) {
  struct Case {
    const char* field;  // left unwired; nullptr: the interface as built
    void (*unwire)(game::UIManager&);
  };
  const Case cases[] = {
      {nullptr, [](game::UIManager&) {}},
      {"gameStartButton", [](game::UIManager& u) { u.gameStartButton.reset(); }},
      {"coinInfo", [](game::UIManager& u) { u.coinInfo.reset(); }},
      {"pauseMenu", [](game::UIManager& u) { u.pauseMenu.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field ? c.field : "fully wired");
    ResetScene();
    PlayerPrefs::SetInt("LevelProgression", 3);
    log.Clear();
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    // Emptied between the spawn and Begin, so the interface meets the gap when it starts, as it
    // would after a builder that forgot the field.
    c.unwire(*ui);
    Begin();
    Start();
    // Start, pause and the frames after them run the handlers with the field missing; the count of
    // one below shows that they add no report of their own.
    ASSERT_TRUE(UIEventSystem::PressButton("PauseButton"));
    Frames(3);
    // The fully wired case is the control: no such line at all, so the single line in the other
    // cases comes from the emptied field.
    EXPECT_EQ(ErrorLines(log, "is not wired"), c.field ? 1 : 0);
    if (c.field) {
      EXPECT_EQ(log.Count(std::string("UIManager on \"Primary UI\": field ") + c.field + " is not wired"), 1);
    }
    EXPECT_TRUE(race.manager->gameStarted) << "the race starts whatever the interface lacks";
  }
}

TEST_F(RaceInterfaceTest, LevelNumberIsReadAtStartAndShownWhenTheRaceBegins) {
  // The entry holds a build index, and the level is one less: 9 stored is logged as level 8 and
  // labelled "8".
  struct Case {
    std::optional<int> stored;
    std::string logLine;
    std::string label;
  };
  const Case cases[] = {
      {std::nullopt, "level = -1", "1"},  // reached without the menu: the label falls back to build index 2
      {2, "level = 1", "1"},
      {9, "level = 8", "8"},
  };
  for (const Case& c : cases) {
    ResetScene();
    PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
    log.Clear();
    Open(c.stored, 0);
    EXPECT_EQ(log.Count(c.logLine), 1) << c.logLine;
    // An absent entry works as 0, which makes the level 0 - 1 = -1.
    EXPECT_EQ(ui->CurrentLevel(), c.stored.value_or(0) - 1);
    Start();
    EXPECT_EQ(ui->levelInfo->text, c.label) << c.logLine;
  }
}

TEST_F(RaceInterfaceTest, StartButtonStartsTheRaceAndClearsTheStartScreen) {
  Open(3, 10);
  Start();
  EXPECT_TRUE(race.manager->gameStarted);
  EXPECT_TRUE(runner().canMove);
  EXPECT_FALSE(Shown(ui->handUI));
  EXPECT_FALSE(Shown(ui->gameStartButton));
  EXPECT_FALSE(Shown(ui->coinCounter));
  EXPECT_TRUE(Shown(ui->buttonPause));
  Simulate(1.0f);
  EXPECT_TRUE(ui->gameRunning->IsInState("Running"));
}

TEST_F(RaceInterfaceTest, BackKeyDoesNothingBeforeTheStartOrAfterTheFinish) {
  Open(3, 0);
  BackKey();
  EXPECT_FALSE(race.manager->gamePaused);
  EXPECT_FALSE(Shown(ui->pauseMenu));
  Start();
  FinishNow(1);
  Frame();
  BackKey();
  // Half a second is let pass so that a menu opening late would be caught as well.
  Simulate(0.5f);
  EXPECT_FALSE(Shown(ui->pauseMenu));
}

TEST_F(RaceInterfaceTest, BackKeyTwicePausesThenResumesAndClosesTheMenu) {
  Open(3, 0);
  Start();
  Frame();
  BackKey();
  EXPECT_TRUE(race.manager->gamePaused);
  EXPECT_FALSE(runner().canMove);
  EXPECT_TRUE(Shown(ui->pauseMenu));
  Simulate(0.5f);
  EXPECT_TRUE(ui->pauseMenu->GetComponent<Animator>()->IsInState("Shown"));
  BackKey();
  // Resuming does not wait for the menu: the race runs and the runner can move while the menu is
  // still on its way out.
  EXPECT_FALSE(race.manager->gamePaused);
  EXPECT_TRUE(runner().canMove);
  EXPECT_TRUE(Shown(ui->pauseMenu)) << "closes 0.2 s after its Out";
  Simulate(0.25f);
  EXPECT_FALSE(Shown(ui->pauseMenu));
}

TEST_F(RaceInterfaceTest, PauseButtonWhilePausedDoesNothing) {
  Open(3, 0);
  Start();
  ASSERT_TRUE(UIEventSystem::PressButton("PauseButton"));
  EXPECT_TRUE(race.manager->gamePaused);
  EXPECT_TRUE(Shown(ui->pauseMenu));
  ui->ClosePauseMenu();  // the menu goes, the race stays paused
  Simulate(0.3f);
  ASSERT_FALSE(Shown(ui->pauseMenu));
  // Race and menu now disagree: paused, but no menu in sight. A button that looked at the menu
  // instead of the race would open it again here.
  ASSERT_TRUE(UIEventSystem::PressButton("PauseButton"));
  Frame();
  EXPECT_FALSE(Shown(ui->pauseMenu));
}

TEST_F(RaceInterfaceTest, PauseMenuResumesAndItsHomeButtonWarnsFirst) {
  Open(3, 0);
  Start();
  ASSERT_TRUE(UIEventSystem::PressButton("PauseButton"));
  ASSERT_TRUE(UIEventSystem::PressButton("HomeButton"));
  EXPECT_TRUE(Shown(ui->popUpMessageWindow));
  EXPECT_EQ(ui->popUpText->text, "You Will Lose Any Unsaved Progress!");
  ASSERT_TRUE(UIEventSystem::PressButton("ResumeButton"));  // closes the pop-up with the menu
  EXPECT_FALSE(race.manager->gamePaused);
  Simulate(0.3f);
  EXPECT_FALSE(Shown(ui->pauseMenu));
  EXPECT_FALSE(Shown(ui->popUpMessageWindow));
}

TEST_F(RaceInterfaceTest, EndWindowShowsThePlaceAtThreeSecondsAndAdvancesOnlyAWin) {
  struct Case {
    int place;
    std::optional<int> stored;
    int levelAfter;
    const char* label;
  };
  // A win at 4 saves 5, while a loss leaves the entry as it was. The 3 saved over an absent entry
  // is one above the build index 2 that the label falls back to.
  const Case cases[] = {
      {1, 4, 5, "1st"},
      {1, std::nullopt, 3, "1st"},  // absent level: a win stores 3
      {2, 4, 4, "2nd"},
      {5, 6, 6, "5th"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResetScene();
    PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
    Open(c.stored, 0);
    Start();
    FinishNow(c.place);
    EXPECT_FALSE(Shown(ui->buttonPause));
    // Two looks close on either side pin the moment: the window is still shut at 2.95 s and must
    // be open by 3.02 s.
    Until(2.95);
    EXPECT_FALSE(Shown(ui->endGameWindow->gameObject()));
    // The default of -7 occurs nowhere in the table, so an entry that is still absent can be told
    // from one already written.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelProgression", -7), c.stored.value_or(-7));
    Until(3.02);
    EXPECT_TRUE(Shown(ui->endGameWindow->gameObject()));
    EXPECT_TRUE(Shown(ui->coinCounter));
    EXPECT_EQ(ui->endPlayerPosition->text, c.label);
    EXPECT_EQ(Level(), c.levelAfter);
    const bool won = c.place == 1;
    EXPECT_EQ(Shown(ui->nextButton), won);
    EXPECT_EQ(Shown(ui->retryButton), !won);
    EXPECT_EQ(Shown(ui->infoTextWindow->gameObject()), !won);
  }
}

TEST_F(RaceInterfaceTest, CoinsEarnedAndFlownFollowThePlace) {
  struct Case {
    int place;
    int earnedMin, earnedMax, flownMin, flownMax;
  };
  // The flown bounds are the earned bounds divided by three with the remainder dropped: 100 and
  // 159 give 33 and 53, 10 and 14 give 3 and 4.
  const Case cases[] = {{1, 100, 159, 33, 53}, {3, 10, 14, 3, 4}};
  for (const Case& c : cases) {
    // The reward varies with the random state, so one race would prove little; the seed in the
    // trace lets a failing race be repeated.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::to_string(c.place) + " seed " + std::to_string(seed));
      ResetScene();
      // Seeded after the reset and before the scene opens, so that what this race draws follows
      // from this seed alone.
      Random::InitState(seed);
      Open(3, 0);
      Start();
      FinishNow(c.place);
      Until(3.02);
      const int earned = ui->GoldEarned();
      EXPECT_GE(earned, c.earnedMin);
      EXPECT_LE(earned, c.earnedMax);
      EXPECT_EQ(ui->coinExplosionSettings->coinsCount, earned / 3);
      EXPECT_FALSE(Shown(ui->coinExplosion->gameObject()));
      Until(4.02);
      EXPECT_TRUE(Shown(ui->coinExplosion->gameObject()));
      Until(5.02);
      // There is one start position for each coin that flies, so the size gives the number really
      // flown, to set against the coinsCount asked for.
      const int flown = static_cast<int>(ui->coinExplosionSettings->startPositions().size());
      EXPECT_EQ(flown, earned / 3);
      EXPECT_GE(flown, c.flownMin);
      EXPECT_LE(flown, c.flownMax);
    }
  }
}

TEST_F(RaceInterfaceTest, BalanceRisesOneCoinPerFrameFromFiveSecondsAndIsStoredAtEveryStep) {
  Open(3, 250);
  Start();
  FinishNow(2);
  Until(4.97);
  EXPECT_EQ(Gold(), 250);
  const int earned = ui->GoldEarned();
  int frames = 0;
  // The limit of 100 frames ends the loop if the balance stops climbing, so a stuck count fails
  // the checks below instead of hanging the test.
  while (Gold() < 250 + earned && frames < 100) {
    const int before = Gold();
    Frame();
    ++frames;
    // Frames without a change are let through, as those before 5 s bring no coin. Any change must
    // be one coin exactly, with the label following in the same frame.
    if (Gold() != before) {
      EXPECT_EQ(Gold(), before + 1);
      EXPECT_EQ(ui->coinInfo->text, std::to_string(Gold()));
    }
  }
  EXPECT_LE(frames, earned + 3);  // the first coin at 5 s, then one every frame
  // Further frames show that the count stops at the reward instead of running on.
  Frames(30);
  EXPECT_EQ(Gold(), 250 + earned);
}

TEST_F(RaceInterfaceTest, NextDuringTheCountStoresTheFullRewardAndLoadsTheNextLevel) {
  Open(4, 100);
  Start();
  FinishNow(1);
  Until(5.1);
  // This and the upper bound below make sure the press falls in the middle of the count; with no
  // coins or all of them in, storing the rest would go untested.
  ASSERT_GT(Gold(), 100);
  const int earned = ui->GoldEarned();
  ASSERT_LT(Gold(), 100 + earned);
  ASSERT_TRUE(UIEventSystem::PressButton("NextButton"));
  // Checked before another frame runs: the press itself must store the rest, since the count goes
  // away with its scene.
  EXPECT_EQ(Gold(), 100 + earned);
  Frames(3);
  EXPECT_EQ(ActiveBuildIndex(), 5);
  EXPECT_EQ(Gold(), 100 + earned);
}

TEST_F(RaceInterfaceTest, RetryAfterALossReloadsTheSameLevel) {
  Open(4, 0);
  Start();
  FinishNow(2);
  Until(6.0);
  ASSERT_TRUE(UIEventSystem::PressButton("RetryButton"));
  Frames(3);
  EXPECT_EQ(ActiveBuildIndex(), 4);
}

TEST_F(RaceInterfaceTest, LoadLevelStopsTheCountEvenWhenTheSceneIsMissing) {
  // The saved level is 31, one past the last scene there is, so the retry finds nothing to load
  // and this interface lives on.
  Open(kLastSceneInBuild + 1, 40);
  Start();
  FinishNow(2);
  Until(5.05);
  const int earned = ui->GoldEarned();
  ASSERT_TRUE(UIEventSystem::PressButton("RetryButton"));
  // A count still running would have forty frames here to add coins on top of the full reward that
  // the press stored.
  Frames(40);
  EXPECT_EQ(Gold(), 40 + earned);
  EXPECT_EQ(ui->coinInfo->text, std::to_string(40 + earned));
}

TEST_F(RaceInterfaceTest, MainMenuDuringTheCountKeepsOnlyWhatWasCounted) {
  Open(4, 100);
  Start();
  FinishNow(1);
  Until(5.1);
  // Read just before the press. Next and retry top the balance up to the full reward, but the home
  // button must leave it at this sum.
  const int counted = Gold();
  ASSERT_GT(counted, 100);
  ASSERT_TRUE(UIEventSystem::PressButton("EndHomeButton"));
  Frames(3);
  EXPECT_EQ(ActiveBuildIndex(), 0);
  EXPECT_EQ(Gold(), counted);
  EXPECT_EQ(Level(), 5) << "the level advanced three seconds after the finish";
}

TEST_F(RaceInterfaceTest, WarningPopUpClosesOnNoAndLeavesForTheMenuOnYesWithoutSaving) {
  Open(4, 70);
  Start();
  ASSERT_TRUE(UIEventSystem::PressButton("PauseButton"));
  ASSERT_TRUE(UIEventSystem::PressButton("HomeButton"));
  ASSERT_TRUE(UIEventSystem::PressButton("NoButton"));
  Simulate(0.3f);
  EXPECT_FALSE(Shown(ui->popUpMessageWindow));
  EXPECT_TRUE(Shown(ui->pauseMenu));
  EXPECT_TRUE(race.manager->gamePaused);
  ASSERT_TRUE(UIEventSystem::PressButton("HomeButton"));
  ASSERT_TRUE(UIEventSystem::PressButton("YesButton"));
  Frames(2);
  EXPECT_EQ(ActiveBuildIndex(), 0);
  // The race was left before its finish, and level and coins are written only after one, so both
  // entries are as they were opened.
  EXPECT_EQ(Gold(), 70);
  EXPECT_EQ(Level(), 4);
}

TEST_F(RaceInterfaceTest, ALiveInterfaceKeepsItsPlaceAndADestroyedOneGivesItUp) {
  Open(3, 0);
  GameObject& second = scene->CreateGameObject("Second UI");
  second.AddComponent<game::UIManager>();
  EXPECT_EQ(game::UIManager::Instance.get(), ui);
  ResetScene();
  // As a live interface keeps its place, a destroyed one has to leave it empty, or the interface
  // of the next scene would be turned away.
  EXPECT_FALSE(game::UIManager::Instance);
  Open(3, 0);
  EXPECT_EQ(game::UIManager::Instance.get(), ui);
}

TEST_F(RaceInterfaceTest, ButtonsLieAboveTheJoystickAndTheStickTakesTheRestOfTheLowerScreen) {
  Open(3, 0);
  auto& events = engine->GetOrAddSystem<UIEventSystem>();
  const auto hitAt = [&](const char* name) {
    GameObject* object = scene->Find(name);
    return events.Raycast(object->GetComponent<RectTransform>()->screenRect().center());
  };
  UIHit start = hitAt("StartButton");
  ASSERT_TRUE(start.button);
  EXPECT_EQ(start.button->gameObject().name(), "StartButton");
  UIHit lowerLeft = events.Raycast({100.0f, 150.0f});
  EXPECT_EQ(lowerLeft.joystick, ui->joystick.get());
  // Where things sit on the portrait screen (origin bottom-left).
  const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  // With y counted from the bottom, more than 0.85 of the height is near the top edge: the counter
  // belongs in the left third there, the pause button in the right third.
  const Vector2 coins = ui->coinCounter->GetComponent<RectTransform>()->screenRect().center();
  EXPECT_LT(coins.x, width / 3);
  EXPECT_GT(coins.y, height * 0.85f);
  const Vector2 pause = ui->buttonPause->GetComponent<RectTransform>()->screenRect().center();
  EXPECT_GT(pause.x, width * 2 / 3);
  EXPECT_GT(pause.y, height * 0.85f);
  const Vector2 level = ui->levelInfo->rectTransform()->screenRect().center();
  EXPECT_NEAR(level.x, width / 2, 1.0f);
}

TEST_F(RaceInterfaceTest, CoinsOfTheEndWindowLandOnTheCoinCounter) {
  Open(3, 0);
  Start();
  FinishNow(1);
  Until(6.2);  // burst at 4 s, scatter to 5 s, then the flight
  ParticleSystem& coins = *ui->coinExplosion;
  std::vector<Particle> live(static_cast<std::size_t>(coins.particleCount()));
  coins.GetParticles(live);
  // Guards the loop below, which would pass without checking anything if no coin were alive. A win
  // earns at least 100, so at least 33 are expected.
  ASSERT_EQ(live.size(), static_cast<std::size_t>(ui->GoldEarned() / 3));
  const Vector2 counter = ui->coinExplosionSettings->reachPos->position();
  for (const Particle& coin : live) {
    EXPECT_EQ(Vector2(coin.position), counter);
    // Coins that have landed still live as particles; an alpha of 0 is what takes them out of
    // sight.
    EXPECT_EQ(coin.startColor.a, 0);
  }
}

// What the race paid stands beside the coin counter, in the interface's gold, from the coin
// burst on: through the count and after it, unchanged while the counter climbs.
TEST_F(RaceInterfaceTest, TheCoinsEarnedStandBesideTheCounterFromTheBurstOn) {
  struct Case {
    int place;
    std::uint64_t seed;
  };
  const Case cases[] = {{1, 3}, {1, 4}, {4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.place) + " seed " + std::to_string(c.seed));
    ResetScene();
    Random::InitState(c.seed);
    Open(3, 600);
    Text& earned = *ui->goldEarnedInfo;
    EXPECT_FALSE(Shown(earned.gameObject()));
    Start();
    FinishNow(c.place);
    Until(3.95);
    ASSERT_TRUE(Shown(ui->coinCounter));
    EXPECT_FALSE(Shown(earned.gameObject())) << "not before the burst";
    Until(4.02);
    ASSERT_TRUE(Shown(ui->coinExplosion->gameObject()));
    const std::string plus = "+" + std::to_string(ui->GoldEarned());
    EXPECT_TRUE(Shown(earned.gameObject()));
    EXPECT_EQ(earned.text, plus);
    EXPECT_EQ(earned.color, game::InterfacePalette::kGold);

    Until(5.05);
    // The balance has moved but is not yet complete, so a label that followed the counter instead
    // of the reward would show itself here.
    ASSERT_GT(Gold(), 600);
    ASSERT_LT(Gold(), 600 + ui->GoldEarned());
    EXPECT_TRUE(Shown(earned.gameObject()));
    EXPECT_EQ(earned.text, plus);
    // Late enough for the largest win: 159 coins at one a frame take under 3 s at 60 frames a
    // second, counted from 5 s.
    Until(9.0);
    ASSERT_EQ(Gold(), 600 + ui->GoldEarned());
    EXPECT_TRUE(Shown(earned.gameObject()));
    EXPECT_EQ(earned.text, plus);

    // Beside the counter: to its right, on its line, on the screen.
    const Rect counter = ui->coinCounter->GetComponent<RectTransform>()->screenRect();
    const Rect label = earned.rectTransform()->screenRect();
    EXPECT_GE(label.xMin(), counter.xMax());
    EXPECT_NEAR(label.center().y, counter.center().y, 1.0f);
    EXPECT_LE(label.xMax(), static_cast<float>(Screen::width()));
  }
}

TEST_F(RaceInterfaceTest, ARaceRunToTheFlagFillsTheProgressBarAndEndsInTheEndWindow) {
  PlayerPrefs::SetInt("LevelProgression", 2);
  Floor();
  ui = &game::SpawnRaceInterface(*scene);
  // The rival starts at z = -6 and the flag stands at z = 25. No place is set by hand here, so the
  // "1st" below has to come out of the race itself.
  Begin({.rivalStarts = {{-3.0f, 0.8f, -6.0f}}});
  Slider* bar = scene->FindObjectOfType<Slider>();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->gameObject().name(), "ProgressBar");
  game::SpawnEndFlag(*scene, {0.0f, 0.8f, 25.0f}, {12.0f, 3.0f, 1.0f}, *race.racers);
  Frame();
  Start();
  while (!race.manager->gameEnded && Time::time() < 30.0) Frame();
  // The loop also ends at 30 s, so a runner that never reaches the flag fails here instead of
  // hanging the test.
  ASSERT_TRUE(race.manager->gameEnded);
  EXPECT_GT(bar->value(), 90.0f);
  // FinishNow is not used in this test, so the moment Until counts from has to be noted here.
  finishedAt = Time::time();
  Until(3.05);
  EXPECT_TRUE(Shown(ui->endGameWindow->gameObject()));
  EXPECT_EQ(ui->endPlayerPosition->text, "1st");
  EXPECT_EQ(Level(), 3);
}

TEST_F(RaceInterfaceTest, InterstitialsAreAskedForFromLevelSevenAtStartAndFromLevelThreeAtTheEnd) {
  struct Case {
    int level;                 // as shown to the player
    int startsMin, startsMax;  // of the starts below that ask
    bool asksAtEnd;
  };
  // At level 7 a start asks by chance: of 24 starts, 6 to 18 must ask, a wide band around half, so
  // that neither asking every time nor not at all passes.
  const Case cases[] = {{-1, 0, 0, false}, {2, 0, 0, false}, {3, 0, 0, true}, {6, 0, 0, true}, {7, 6, 18, true}};
  constexpr int kStarts = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    int asked = 0;
    for (int i = 0; i < kStarts; ++i) {
      ResetScene();
      Random::InitState(static_cast<std::uint64_t>(100 + i));
      // The saved number is one above the level, so level 7 is opened as 8.
      Open(c.level + 1, 0);
      asked += ui->interstitialRequests();
    }
    EXPECT_GE(asked, c.startsMin);
    EXPECT_LE(asked, c.startsMax);
    // The last scene opened is still running and may have asked at its start, so the finish is
    // measured as a difference.
    const int before = ui->interstitialRequests();
    Start();
    FinishNow(2);
    EXPECT_EQ(ui->interstitialRequests() - before, c.asksAtEnd ? 1 : 0);
  }
}

// Saved levels that name no level scene: the main menu's index, anything below it, and text.
const StoredEntry kLevelsNamingNoLevel[] = {0, -1, std::numeric_limits<std::int32_t>::min(), std::string("3"),
                                            std::string("")};

// Such a level is raced as the first level. A loss retries the first level with one log line and
// leaves the entry for the reset or a win to mend; a win moves on from the first level and so
// saves the second, with nothing to report.
TEST_F(RaceInterfaceTest, ASavedLevelNamingNoLevelIsRacedAsTheFirstAndTheEndWindowLoadsFromThere) {
  struct Outcome {
    int place;
    const char* button;
    int loads;
    int warnings;
  };
  // Both rows start from the first level's build index, 2. Retry loads 2 and warns because the
  // entry still names no level; next loads 3, which the win has by then written over it.
  const Outcome outcomes[] = {{2, "RetryButton", 2, 1}, {1, "NextButton", 3, 0}};
  for (const StoredEntry& stored : kLevelsNamingNoLevel) {
    for (const Outcome& o : outcomes) {
      SCOPED_TRACE(Describe(stored) + ", " + o.button);
      OpenWith(stored, 0);
      // An entry of 0 that is present gives level 1, unlike an absent one, which gives -1.
      EXPECT_EQ(ui->CurrentLevel(), 1);
      EXPECT_EQ(log.Count("level = 1"), 1);
      Start();
      EXPECT_EQ(ui->levelInfo->text, "1");
      FinishNow(o.place);
      Until(6.5);
      // Held entries are compared with their type, so after a loss the text "3" must still be text
      // and not the integer 3.
      EXPECT_EQ(HeldEntry("LevelProgression"), o.place == 1 ? StoredEntry{3} : stored);
      ASSERT_TRUE(UIEventSystem::PressButton(o.button));
      Frames(3);
      EXPECT_EQ(ActiveBuildIndex(), o.loads);
      // Checked again after the load, since neither button may change the entry.
      EXPECT_EQ(HeldEntry("LevelProgression"), o.place == 1 ? StoredEntry{3} : stored);
      EXPECT_EQ(WarningLines(log), o.warnings);
      // Counts the warnings that name the entry; together with the total above, this leaves no
      // room for an unrelated one.
      EXPECT_EQ(WarningLines(log, "LevelProgression"), o.warnings);
    }
  }
}

// The last build index there is stays the saved level after a win, with one log line, instead of
// wrapping round to a negative index that neither next nor play could load.
TEST_F(RaceInterfaceTest, AWinAtTheLastLevelThereIsKeepsItThereWithOneLogLine) {
  constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t stored;
    int warnings;
  };
  // From kLast - 1 a win can still step up to kLast without a word. From kLast one more would
  // overflow, so the level stays and the one line is logged.
  const Case cases[] = {{kLast - 1, 0}, {kLast, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    OpenWith(c.stored, 0);
    EXPECT_EQ(ui->CurrentLevel(), c.stored - 1);
    Start();
    EXPECT_EQ(ui->levelInfo->text, std::to_string(c.stored - 1));
    FinishNow(1);
    Until(3.02);
    ASSERT_TRUE(Shown(ui->nextButton));
    EXPECT_EQ(Level(), kLast);
    // Runs on well past the moment the level is saved, so a line repeated on later frames would be
    // counted too.
    Until(6.0);
    EXPECT_EQ(WarningLines(log), c.warnings);
    EXPECT_EQ(WarningLines(log, std::to_string(kLast)), c.warnings);
  }
}

// A saved balance the game never writes (text, a debt) starts the race at nothing with one log
// line; the entry is left alone until the count writes the coins won on top of nothing.
TEST_F(RaceInterfaceTest, ADamagedBalanceCountsAsNothingWithOneLogLineUntilTheCountWritesIt) {
  // Text made of digits counts as damaged as well: "500" is not read as a balance of 500.
  const StoredEntry damaged[] = {std::string("500"), std::string("lots"), -50,
                                 std::numeric_limits<std::int32_t>::min()};
  for (const StoredEntry& stored : damaged) {
    SCOPED_TRACE(Describe(stored));
    OpenWith(3, stored);
    EXPECT_EQ(ui->GoldAtStart(), 0);
    EXPECT_EQ(ui->coinInfo->text, "0");
    Start();
    FinishNow(2);
    Until(4.9);
    EXPECT_EQ(HeldEntry("Gold"), stored) << "nothing is written before the count";
    const int earned = ui->GoldEarned();
    ASSERT_GT(earned, 0);
    Until(6.5);
    // The count has replaced the entry with an integer, even where text stood before: 0 at the
    // start plus the coins earned.
    EXPECT_EQ(HeldEntry("Gold"), StoredEntry{earned});
    EXPECT_EQ(ui->coinInfo->text, std::to_string(earned));
    ASSERT_TRUE(UIEventSystem::PressButton("RetryButton"));
    Frames(3);
    // Retry stores start plus reward once more. With a start of 0 that is the same sum, so nothing
    // of the damaged value comes back.
    EXPECT_EQ(HeldEntry("Gold"), StoredEntry{earned});
    // One line for opening, counting and retry together; the scene that the retry loads is empty
    // and reads no balance of its own.
    EXPECT_EQ(WarningLines(log), 1);
    EXPECT_EQ(WarningLines(log, "\"Gold\""), 1);
  }
}

}  // namespace
}  // namespace ll::test
