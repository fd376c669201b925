#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "game/BuildList.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/PlayerModel.h"
#include "game/levels/LevelCatalogue.h"
#include "game/race/GameManager.h"
#include "game/runner/PlayerScript.h"

namespace ll::test {
namespace {

// The runner on the autopilot passes every hint zone of the training level and reads all seven
// hints on the panel before it reaches the flag.
TEST(TrainingLevelTest, TheRunnerReadsAllSevenHintsOnItsWayToTheFlag) {
  Log::SetConsoleEnabled(false);
  PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
  Engine engine;
  game::InstallBuildList(engine.sceneManager());
  ASSERT_TRUE(engine.sceneManager().LoadNow(game::kTrainingBuildIndex));
  engine.Tick(0.02f);
  Scene& scene = engine.sceneManager().activeScene();
  game::PlayerScript* runner = scene.FindObjectOfType<game::PlayerScript>();
  GameObject* hint = scene.Find("HintText");
  ASSERT_NE(runner, nullptr);
  ASSERT_NE(hint, nullptr);
  FloatingJoystick& stick = scene.CreateGameObject("Joystick").AddComponent<FloatingJoystick>();
  runner->joystick = stick;
  game::Autopilot& pilot = scene.CreateGameObject("Autopilot").AddComponent<game::Autopilot>();
  pilot.runner = *runner;
  pilot.joystick = stick;
  game::GameManager::Instance->StartGame();

  std::set<std::string> read;
  for (int frame = 0; frame < 60 * 50 && !game::GameManager::Instance->gameEnded; ++frame) {
    engine.Tick(0.02f);
    const std::string& text = hint->GetComponent<Text>()->text;
    if (!text.empty()) read.insert(text);
  }
  EXPECT_TRUE(game::GameManager::Instance->gameEnded);
  EXPECT_EQ(read, (std::set<std::string>{"Auto Jump", "Auto Roll", "Auto Jump Over", "Auto Vault", "Auto Wall Run",
                                         "Auto Climb", "Wall Jump"}));
  Log::SetConsoleEnabled(true);
}

// A new player who steers where the hints point sees each hint before its move, and the move
// follows within a few seconds, before the next hint: the wall run with its slide down the wall
// and the wall jump included.
TEST(TrainingLevelTest, EveryHintComesBeforeItsMoveAndTheMoveFollows) {
  Log::SetConsoleEnabled(false);
  PlayerPrefs::UseStore(std::make_unique<MemoryStore>());
  Engine engine;
  game::InstallBuildList(engine.sceneManager());
  ASSERT_TRUE(engine.sceneManager().LoadNow(game::kTrainingBuildIndex));
  engine.Tick(0.02f);
  Scene& scene = engine.sceneManager().activeScene();
  game::PlayerScript* runner = scene.FindObjectOfType<game::PlayerScript>();
  GameObject* hint = scene.Find("HintText");
  ASSERT_NE(runner, nullptr);
  ASSERT_NE(hint, nullptr);
  if (!runner->joystick) runner->joystick = scene.CreateGameObject("Joystick").AddComponent<FloatingJoystick>();
  game::SeatPlayer(game::PlayerModel::Casual, scene, *runner);
  game::GameManager::Instance->StartGame();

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
  float shownAt = 0.0f, time = 0.0f;
  int countWhenShown = 0;
  std::set<std::string> followed;
  for (int frame = 0; frame < 60 * 50 && !game::GameManager::Instance->gameEnded; ++frame) {
    engine.Tick(0.02f);
    time += 0.02f;
    const std::string& text = hint->GetComponent<Text>()->text;
    if (text != shown && moveOf.count(text)) {
      EXPECT_TRUE(waitingFor.empty()) << "\"" << text << "\" came before the move of \"" << waitingFor << "\"";
      shown = waitingFor = text;
    }
    if (!waitingFor.empty() && shownAt == 0.0f) {
      shownAt = time;
      countWhenShown = moveOf.at(waitingFor)(runner->moves);
    }
    if (!waitingFor.empty() && moveOf.at(waitingFor)(runner->moves) > countWhenShown) {
      EXPECT_LE(time - shownAt, kMostSecondsToTheMove) << waitingFor;
      followed.insert(waitingFor);
      waitingFor.clear();
      shownAt = 0.0f;
    }
  }
  EXPECT_TRUE(game::GameManager::Instance->gameEnded);
  EXPECT_EQ(followed.size(), moveOf.size()) << "a hint whose move never came: \"" << waitingFor << "\"";
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace ll::test
