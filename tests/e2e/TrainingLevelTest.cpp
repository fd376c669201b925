#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "game/BuildList.h"
#include "game/autopilot/PlayerModel.h"
#include "game/levels/LevelCatalogue.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"

namespace ll::test {
namespace {

// The training level started with `model` at the runner's stick, and the hint panel's text.
class TrainingLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    game::InstallBuildList(engine.sceneManager());
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  void Start(game::PlayerModel model) {
    ASSERT_TRUE(engine.sceneManager().LoadNow(game::kTrainingBuildIndex));
    engine.Tick(0.02f);
    Scene& scene = engine.sceneManager().activeScene();
    runner = scene.FindObjectOfType<game::PlayerScript>();
    hint = scene.Find("HintText");
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(hint, nullptr);
    if (!runner->joystick) runner->joystick = scene.CreateGameObject("Joystick").AddComponent<FloatingJoystick>();
    game::SeatPlayer(model, scene, *runner);
    game::GameManager::Instance->StartGame();
  }
  // Frames until the runner's finish or 50 s, each followed by `afterFrame(seconds so far)`.
  template <class AfterFrame>
  void RaceToTheFlag(AfterFrame afterFrame) {
    float time = 0.0f;
    for (int frame = 0; frame < 50 * 50 && !game::GameManager::Instance->gameEnded; ++frame) {
      engine.Tick(0.02f);
      time += 0.02f;
      afterFrame(time);
    }
  }
  const std::string& HintShown() const { return hint->GetComponent<Text>()->text; }

  Engine engine;
  game::PlayerScript* runner = nullptr;
  GameObject* hint = nullptr;
};

// The runner on the autopilot passes every hint zone of the training level and reads all seven
// hints on the panel before it reaches the flag.
TEST_F(TrainingLevelTest, TheRunnerReadsAllSevenHintsOnItsWayToTheFlag) {
  Start(game::PlayerModel::Expert);
  std::set<std::string> read;
  RaceToTheFlag([&](float) {
    if (!HintShown().empty()) read.insert(HintShown());
  });
  EXPECT_TRUE(game::GameManager::Instance->gameEnded);
  EXPECT_EQ(read, (std::set<std::string>{"Auto Jump", "Auto Roll", "Auto Jump Over", "Auto Vault", "Auto Wall Run",
                                         "Auto Climb", "Wall Jump"}));
}

// A new player who steers where the hints point sees each hint before its move, and the move
// follows within a few seconds, before the next hint: the wall run with its slide down the wall
// and the wall jump included.
TEST_F(TrainingLevelTest, EveryHintComesBeforeItsMoveAndTheMoveFollows) {
  Start(game::PlayerModel::Casual);
  using Count = std::function<int(const game::MoveTally&)>;
  const std::map<std::string, Count> moveOf = {
      {"Auto Jump", [](const game::MoveTally& m) { return m.jumps; }},
      {"Auto Roll", [](const game::MoveTally& m) { return m.slides; }},
      {"Auto Jump Over", [](const game::MoveTally& m) { return m.hurdles; }},
      {"Auto Vault", [](const game::MoveTally& m) { return m.vaults; }},
      {"Auto Climb", [](const game::MoveTally& m) { return m.climbs; }},
      {"Auto Wall Run", [](const game::MoveTally& m) { return std::min(m.wallRuns, m.wallSlides); }},
      {"Wall Jump", [](const game::MoveTally& m) { return m.wallJumps; }},
  };
  constexpr float kMostSecondsToTheMove = 3.0f;
  std::string waitingFor, shown;
  float shownAt = 0.0f;
  int countWhenShown = 0;
  std::set<std::string> followed;
  RaceToTheFlag([&](float time) {
    const std::string& text = HintShown();
    if (text != shown && moveOf.count(text)) {
      EXPECT_TRUE(waitingFor.empty()) << "\"" << text << "\" came before the move of \"" << waitingFor << "\"";
      shown = waitingFor = text;
      shownAt = time;
      countWhenShown = moveOf.at(waitingFor)(runner->moves);
    }
    if (!waitingFor.empty() && moveOf.at(waitingFor)(runner->moves) > countWhenShown) {
      EXPECT_LE(time - shownAt, kMostSecondsToTheMove) << waitingFor;
      followed.insert(waitingFor);
      waitingFor.clear();
    }
  });
  EXPECT_TRUE(game::GameManager::Instance->gameEnded);
  EXPECT_EQ(followed.size(), moveOf.size()) << "a hint whose move never came: \"" << waitingFor << "\"";
}

}  // namespace
}  // namespace ll::test
