#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/ads/AdMobManager.h"
#include "game/menu/MainMenu.h"
#include "game/prefabs/AdPrefabs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace ll::test {
namespace {

constexpr int kMenu = 0;
constexpr int kLevel = 1;
constexpr float kFrame = 1.0f / 60.0f;  // s

// The menu's rewarded-coin corner: coin counter, both pop-ups, "Rewards" and the ad service.
void BuildMenu(Scene& scene) {
  GameObject& canvas = scene.CreateGameObject("Canvas");
  RectTransform& canvasRect = canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  GameObject& counter = scene.CreateGameObject("CoinInfo", &canvas.transform());
  counter.AddComponent<RectTransform>();
  auto& menu = scene.CreateGameObject("MainMenu").AddComponent<game::MainMenu>();
  menu.coinInfo = counter.AddComponent<Text>();
  menu.popupMoreCoins = game::SpawnMoreCoinsPopup(canvasRect);
  menu.popupTyForWatchingAd = game::SpawnThankYouPopup(canvasRect);
  game::SpawnRewards(scene, menu);
  game::SpawnAdService(scene);
}

// A level has the ad service but no menu to count a reward.
void BuildLevel(Scene& scene) { game::SpawnAdService(scene); }

// One run of the game with its saved progress in `directory`, headless: full-screen ads close
// themselves when their countdown ends.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& directory) {
    engine_ = std::make_unique<Engine>();
    PlayerPrefs::UseStore(DataDirectory::OpenStore(directory));
    ads::LocalAdNetworkSettings settings;
    settings.latencySeconds = 0.1f;
    settings.creativeSeconds = 1.0f;
    settings.autoClose = true;
    settings.rewardAmount = 10.0;
    ads::LocalAdNetwork::Current().Configure(settings);
    engine_->sceneManager().SetBuildList({{"Menu", BuildMenu}, {"Level", BuildLevel}});
    engine_->sceneManager().LoadNow(kMenu);
    Run(1.0f);  // the menu starts; the service initialises and loads
  }
  ~Launch() { engine_.reset(); }  // the file is closed with the engine, as when the app ends

  void Run(float seconds) { engine_->Simulate(seconds, kFrame); }
  game::MainMenu& menu() { return *game::MainMenu::Instance; }
  SceneManager& scenes() { return engine_->sceneManager(); }

 private:
  std::unique_ptr<Engine> engine_;
};

class RewardedCoinsTest : public ::testing::Test {
 protected:
  RewardedCoinsTest() { Log::SetConsoleEnabled(false); }
  ~RewardedCoinsTest() override { Log::SetConsoleEnabled(true); }

  TempDirectory dir;
  LogCapture log;
};

// Watched rewards are saved the moment they are granted: a relaunch shows them.
TEST_F(RewardedCoinsTest, RewardsEarnedInTheMenuAndInALevelSurviveARelaunch) {
  {
    Launch first(dir.path());
    PlayerPrefs::SetInt("Gold", 120);
    first.menu().ShowPopupMorecoins();
    ASSERT_TRUE(UIEventSystem::PressButton("WatchAdButton"));
    first.Run(1.5f);  // the countdown, the reward, the close
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 620);
    EXPECT_TRUE(first.menu().popupTyForWatchingAd->activeSelf());
    first.Run(0.5f);  // the next rewarded ad loads

    // In a level nobody shows the coins, but they are the player's all the same.
    SceneManager::LoadScene(kLevel);
    first.Run(0.5f);
    ASSERT_EQ(first.scenes().activeScene().buildIndex(), kLevel);
    ASSERT_TRUE(game::AdMobManager::Instance);
    game::AdMobManager::Instance->ShowRewardedAd();
    first.Run(1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 1120);
  }
  {
    Launch second(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 1120);
    EXPECT_EQ(second.menu().coinInfo->text, "1120");
  }
  EXPECT_EQ(log.Count("User earned reward: 10 coins"), 2);
  // This corner of the menu wires only its coin fields; the menu names the others it lacks.
  int unwiredFieldLines = 0;
  for (const LogLine& line : log.lines()) {
    unwiredFieldLines += line.text.find(" is not wired") != std::string::npos ? 1 : 0;
  }
  EXPECT_GT(unwiredFieldLines, 0);
  EXPECT_EQ(ErrorLines(log), unwiredFieldLines) << FirstErrorLine(log);
}

}  // namespace
}  // namespace ll::test
