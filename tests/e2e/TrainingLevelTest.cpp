#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ll::test
