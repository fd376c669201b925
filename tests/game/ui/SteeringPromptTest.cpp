// The steering prompt: "Drag to steer" at the start of the first courses and after falls, gone
// once the player steers past the runner's dead zone, out of sight under the pause menu and the
// end window, and never over the runner.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIEventSystem.h"
#include "game/BuildList.h"
#include "game/autopilot/PlayerModel.h"
#include "game/course/Ground.h"
#include "game/race/GameManager.h"
#include "game/headless/HeadlessSession.h"
#include "game/prefabs/CoursePrefabs.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/SteeringPrompt.h"
#include "game/ui/UIManager.h"
#include "tests/game/course/CourseTestSupport.h"
#include "tests/game/course/HintPanelProbe.h"
#include "tests/game/ui/DrawnRunner.h"

namespace ll::test {
namespace {

constexpr float kPastASlide = 0.4f;  // s: a slide of 0.3 s is over, and a frame more
constexpr float kStepSeconds = 0.02f;

game::SteeringPrompt& PromptIn(Scene& scene) {
  GameObject* card = scene.Find("SteeringPrompt");
  EXPECT_NE(card, nullptr);
  return *card->GetComponent<game::SteeringPrompt>();
}

// A race on a long floor with the race interface, a ground volume far below and two checkpoints;
// falls are told to the ground directly, as the physics would on contact.
class SteeringPromptTest : public CourseFixture {
 protected:
  void Open(bool showAtRaceStart, int fallsInARow = 2) {
    Floor();
    ground = &game::SpawnGround(*scene, {0, -20, 100}, {100, 2, 400});
    // Both by the start, where the camera frames the runner as it waits.
    for (float z : {0.0f, 0.5f}) {
      GameObject& checkpoint = scene->CreateGameObject("Checkpoint");
      checkpoint.transform().setPosition({0.0f, 0.8f, z});
      checkpoints.push_back(checkpoint);
    }
    ui = &game::SpawnRaceInterface(*scene);
    prompt = &PromptIn(*scene);
    prompt->showAtRaceStart = showAtRaceStart;
    prompt->fallsInARow = fallsInARow;
    card.emplace(*scene->Find("SteeringCard"), *ui);
    Begin();
    ui->StartGamePressed();
    Simulate(kPastASlide);
  }
  // The runner falls off the course having last passed `checkpoint` (none: before the first one).
  void Fall(std::optional<int> checkpoint) {
    runner().lastCheckpoint = checkpoint ? checkpoints.at(static_cast<std::size_t>(*checkpoint)) : Ref<GameObject>{};
    ground->OnTriggerEnter(collider(runner()));
    Frame();
  }
  void Stick(float deflection) {
    runner().joystick->SetDeflection({deflection, 0.0f});
    Frame();
  }
  // Shown as the player sees it: sent in, slid fully onto the screen and drawn opaque.
  bool SeenWhole() {
    Simulate(kPastASlide);
    return prompt->shown() && card->Shown();
  }
  bool Gone() {
    Simulate(kPastASlide);
    return !prompt->shown() && card->Hidden();
  }
  bool SeenAs(bool shown) { return shown ? SeenWhole() : Gone(); }
  // A fresh race for the next case of a table.
  void Reopen(bool showAtRaceStart) {
    ResetScene();
    checkpoints.clear();
    Open(showAtRaceStart);
  }

  game::Ground* ground = nullptr;
  std::vector<Ref<GameObject>> checkpoints;
  game::UIManager* ui = nullptr;
  game::SteeringPrompt* prompt = nullptr;
  std::optional<HintPanelProbe> card;
};

TEST_F(SteeringPromptTest, WaitsOffScreenBeforeTheRaceAndComesInWithIt) {
  Floor();
  ui = &game::SpawnRaceInterface(*scene);
  prompt = &PromptIn(*scene);
  prompt->showAtRaceStart = true;
  card.emplace(*scene->Find("SteeringCard"), *ui);
  Begin();
  Simulate(1.0f);
  EXPECT_FALSE(prompt->shown());
  EXPECT_TRUE(card->Hidden()) << card->Describe();
  ui->StartGamePressed();
  EXPECT_TRUE(SeenWhole()) << card->Describe();
  EXPECT_EQ(card->Overlapped(), "") << "it keeps clear of the level, progress bar, rank and pause button";
}

// The runner turns only past its dead zone, and so the prompt goes only then: a deflection on the
// zone's edge or inside it leaves it up, one past it in either direction sends it away for good.
TEST_F(SteeringPromptTest, GoesOnceTheStickPassesTheRunnersDeadZone) {
  const float zone = game::PlayerScript::kFacingDeadZone;
  struct Case {
    float deflection;
    bool goes;
  };
  const Case cases[] = {{0.0f, false},        {0.5f * zone, false},  {zone, false}, {-zone, false},
                        {zone + 0.01f, true}, {-zone - 0.01f, true}, {1.0f, true},  {-1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stick at " + std::to_string(c.deflection));
    Reopen(true);
    ASSERT_TRUE(SeenWhole()) << card->Describe();
    Stick(c.deflection);
    Stick(0.0f);  // let go: a steer that went past the zone is remembered
    EXPECT_TRUE(SeenAs(!c.goes)) << card->Describe();
  }
}

// A player at a keyboard steers with the "Horizontal" keys, which ease in past the dead zone.
TEST_F(SteeringPromptTest, GoesWhenTheKeysSteer) {
  Open(true);
  ASSERT_TRUE(SeenWhole());
  input->PressKey(KeyCode::LeftArrow);
  Simulate(0.5f);
  input->ReleaseKey(KeyCode::LeftArrow);
  EXPECT_TRUE(Gone()) << card->Describe();
}

// Falls back to the same checkpoint, none elsewhere between, call the prompt back; falls spread
// over checkpoints do not, nor does a single one.
TEST_F(SteeringPromptTest, ComesBackAfterTwoFallsInARowAtOneCheckpoint) {
  struct Case {
    const char* name;
    std::vector<std::optional<int>> falls;  // the checkpoint passed last before each fall
    bool shown;
  };
  const Case cases[] = {
      {"none", {}, false},
      {"one fall", {0}, false},
      {"two at the first checkpoint", {0, 0}, true},
      {"two at the second checkpoint", {1, 1}, true},
      {"two before any checkpoint", {std::nullopt, std::nullopt}, true},
      {"one at each checkpoint", {0, 1}, false},
      {"one before any, one at the first", {std::nullopt, 0}, false},
      {"one at the first, two at the second", {0, 1, 1}, true},
      {"first, second, first", {0, 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen(false);
    ASSERT_FALSE(prompt->shown());
    for (const std::optional<int>& at : c.falls) Fall(at);
    EXPECT_TRUE(SeenAs(c.shown)) << card->Describe();
  }
}

// A count of falls that can never be reached says so once, and falls leave the prompt away.
TEST_F(SteeringPromptTest, ACountOfFallsBelowOneIsNamedAndCallsNothing) {
  Open(false, 0);
  EXPECT_EQ(log.Count("Steering prompt: fallsInARow is 0, not 1 or more; falls do not call the prompt back"), 1);
  for (int fall = 0; fall < 3; ++fall) Fall(0);
  EXPECT_TRUE(Gone()) << card->Describe();
}

// Once the player has sent it away, it takes two more falls in a row to call it back: the falls
// that called it before do not count again.
TEST_F(SteeringPromptTest, AfterASteerItTakesTwoNewFallsToComeBack) {
  Open(false);
  Fall(0);
  Fall(0);
  ASSERT_TRUE(SeenWhole());
  Stick(-0.6f);
  Stick(0.0f);
  ASSERT_TRUE(Gone());
  Fall(0);
  EXPECT_TRUE(Gone()) << "one fall after the steer";
  Fall(0);
  EXPECT_TRUE(SeenWhole()) << card->Describe();
}

// The pause menu and the end window have the screen to themselves; steering under the pause menu
// is not the player's answer to the prompt.
TEST_F(SteeringPromptTest, IsOutOfSightWhilePausedAndAfterTheFinish) {
  Open(true);
  ASSERT_TRUE(SeenWhole());
  ui->ShoWPauseMenu();
  EXPECT_TRUE(Gone()) << card->Describe();
  EXPECT_TRUE(prompt->wanted());
  runner().joystick->SetDeflection({1.0f, 0.0f});
  Frame();
  runner().joystick->Release();
  ui->ResumeGame();
  EXPECT_TRUE(SeenWhole()) << "back with the race: " << card->Describe();

  race.manager->EndGame();
  EXPECT_TRUE(Gone()) << card->Describe();
  Fall(0);
  Fall(0);
  Simulate(4.0f);  // the end window is up
  EXPECT_TRUE(card->Invisible()) << card->Describe();
}

// A finger that lands on the prompt steers the runner, as anywhere on the lower screen.
TEST_F(SteeringPromptTest, LetsTheFingerThroughToTheStick) {
  Open(true);
  ASSERT_TRUE(SeenWhole());
  const Vector2 centre = card->rect().center();
  input->PointerDown(0, centre);
  Frame();
  input->PointerMove(0, centre + Vector2{-200.0f, 0.0f});
  Frames(2);
  EXPECT_TRUE(runner().joystick->isHeld());
  EXPECT_LT(runner().joystick->Horizontal(), -game::PlayerScript::kFacingDeadZone);
  input->PointerUp(0, centre);
  EXPECT_TRUE(Gone()) << card->Describe();
}

// The game's own courses, as the build list builds them.
class SteeringPromptOnCoursesTest : public SceneFixture {
 protected:
  SteeringPromptOnCoursesTest() {
    game::InstallBuildList(engine->sceneManager());
    Screen::SetResolution(540, 960);
  }
  void Open(int buildIndex) {
    ASSERT_TRUE(engine->sceneManager().LoadNow(buildIndex));
    Frame(kStepSeconds);  // the scene starts: racers dressed and held
    level = &engine->sceneManager().activeScene();
    prompt = &PromptIn(*level);
    ASSERT_TRUE(game::UIManager::Instance);
    card.emplace(*level->Find("SteeringCard"), *game::UIManager::Instance);
  }
  void StartRace() { ASSERT_TRUE(UIEventSystem::PressButton("StartButton")); }

  Scene* level = nullptr;
  game::SteeringPrompt* prompt = nullptr;
  std::optional<HintPanelProbe> card;
};

// A new player meets the prompt in the first two levels; the training course, where a reset of
// the progress sends a player who may be new, teaches it too. Later levels trust the player.
TEST_F(SteeringPromptOnCoursesTest, ShownAtTheStartOfTheFirstCoursesOnly) {
  struct Case {
    int buildIndex;
    bool shown;
  };
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}, Case{9, false}}) {
    SCOPED_TRACE("build index " + std::to_string(c.buildIndex));
    Open(c.buildIndex);
    Simulate(1.0f, kStepSeconds);
    EXPECT_FALSE(prompt->shown()) << "not on the waiting screen";
    StartRace();
    Simulate(1.0f, kStepSeconds);
    EXPECT_EQ(prompt->shown(), c.shown);
    EXPECT_EQ(card->Shown(), c.shown) << card->Describe();
  }
}

// Frame by frame through whole races of a player who never steers (falling again and again) and
// of one who does: wherever the runner is drawn, the prompt is not, and yet it is there to read
// nearly all the time it waits for a steer. On the training course it keeps clear of the hint card.
TEST_F(SteeringPromptOnCoursesTest, NeverCoversTheRunnerOrTheTrainingHint) {
  struct Case {
    int buildIndex;
    game::PlayerModel player;
  };
  for (const Case& c :
       {Case{2, game::PlayerModel::Idle}, Case{1, game::PlayerModel::Idle}, Case{3, game::PlayerModel::Idle},
        Case{4, game::PlayerModel::Idle}, Case{2, game::PlayerModel::Casual}}) {
    SCOPED_TRACE("build index " + std::to_string(c.buildIndex) + ", " + game::PlayerModelName(c.player));
    Open(c.buildIndex);
    game::PlayerScript& runner = *level->FindObjectOfType<game::PlayerScript>();
    game::SeatPlayer(c.player, *level, runner);
    const GameObject* hintCard = level->Find("TutorialPanel");
    StartRace();
    Ref<Camera> camera;
    int framesWanted = 0, framesSeen = 0;
    const float limit = game::LevelTimeLimit(c.buildIndex);
    for (float t = 0.0f; t < limit && !game::GameManager::Instance->gameEnded; t += kStepSeconds) {
      Frame(kStepSeconds);
      framesWanted += prompt->shown() ? 1 : 0;
      if (card->Invisible()) continue;
      framesSeen += card->alpha() > 0.999f ? 1 : 0;
      const std::optional<Rect> drawn = DrawnRunner(runner, camera);
      ASSERT_FALSE(drawn && card->rect().Overlaps(*drawn))
          << "at " << t << " s the runner is drawn at (" << drawn->x << ", " << drawn->y << ") size " << drawn->width
          << "x" << drawn->height << ", the " << card->Describe();
      if (hintCard) {
        ASSERT_FALSE(card->rect().Overlaps(hintCard->GetComponent<RectTransform>()->screenRect()))
            << "at " << t << " s over the hint card";
      }
    }
    EXPECT_GT(framesWanted, 10) << "the prompt was called";
    if (framesWanted > 100) {
      EXPECT_GT(framesSeen, 0.9 * framesWanted) << "it gave way most of the time it waited";
    }
  }
}

}  // namespace
}  // namespace ll::test
