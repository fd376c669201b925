/*
 * Checks the ad service inside whole scenes instead of on its own. The first group loads scenes
 * that each spawn a service and verifies that the first instance moves to the persistent scene,
 * keeps its ads and outlasts the later ones. The second group ends a race and follows the
 * interstitial request from the race interface to the service, with an ad held and without one.
 * Both set up the local ad network in their constructors, before a service exists to send
 * requests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/InterstitialAd.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/BuildList.h"
#include "game/ads/AdMobManager.h"
#include "game/course/DistanceMeter.h"
#include "game/prefabs/AdPrefabs.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/UIManager.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::AdMobManager;

// A free function because the two fixtures here have different bases and neither builds on the ad
// fixture; it sets the same zero latency and half-second creative.
void AnswerNextFrame() {
  ads::LocalAdNetworkSettings settings;
  settings.latencySeconds = 0.0f;
  settings.creativeSeconds = 0.5f;
  ads::LocalAdNetwork::Current().Configure(settings);
}

int ServicesIn(const Scene& scene) { return static_cast<int>(scene.FindObjectsOfType<AdMobManager>(true).size()); }

class AdServiceScenesTest : public SceneFixture {
 protected:
  AdServiceScenesTest() { AnswerNextFrame(); }
  ads::LocalAdNetwork& network() { return ads::LocalAdNetwork::Current(); }
  SceneManager& scenes() { return engine->sceneManager(); }
};

// Every scene brings a service; only the first one ever runs.
TEST_F(AdServiceScenesTest, ALaterScenesServiceRemovesItselfAndTheFirstLivesOn) {
  // Two minimal scenes whose sole content is a service, so each load brings a new rival for the
  // first one.
  scenes().SetBuildList(
      {{"Menu", [](Scene& s) { game::SpawnAdService(s); }}, {"Level", [](Scene& s) { game::SpawnAdService(s); }}});
  ASSERT_TRUE(scenes().LoadNow(0));
  Frames(3);
  // A raw pointer kept for comparing identity: the instance must be this same object after every
  // change of scene.
  AdMobManager* first = AdMobManager::Instance.get();
  ASSERT_TRUE(first);
  ASSERT_EQ(network().visibleBanners().size(), 1u);

  // Goes forward, back to the scene the first service came from, and forward again, so returning
  // to the origin is covered too.
  for (int buildIndex : {1, 0, 1}) {
    SCOPED_TRACE(buildIndex);
    SceneManager::LoadScene(buildIndex);
    // Covers the change of scene and leaves time for a surplus service to start requests if it
    // were going to.
    Frames(4);
    ASSERT_EQ(scenes().activeScene().buildIndex(), buildIndex);
    EXPECT_EQ(AdMobManager::Instance.get(), first);
    EXPECT_EQ(&first->gameObject().scene(), &scenes().persistentScene());
    EXPECT_EQ(ServicesIn(scenes().activeScene()), 0);
    EXPECT_EQ(ServicesIn(scenes().persistentScene()), 1);
  }
  // Four services were spawned in all, one by the first load and three by the loop; a single line
  // shows that just one of them got as far as initialising.
  EXPECT_EQ(log.Count("Admob SDK Initilized"), 1);
  EXPECT_EQ(log.Count("Banner ad loaded."), 1);
  EXPECT_EQ(network().visibleBanners().size(), 1u);
  EXPECT_EQ(network().liveAdCount(), 3);
  EXPECT_TRUE(first->interstitialAd && first->interstitialAd->CanShowAd());
}

// `ledgeline --level N` starts the run in a level: its own service is the one that runs. The next
// level brings another, which gives way to it.
TEST_F(AdServiceScenesTest, ALevelSceneBringsTheServiceAndTheNextLevelKeepsIt) {
  game::InstallBuildList(scenes());
  ASSERT_TRUE(scenes().LoadNow(2));
  // Checked before a frame has run: the service spawned by the level registers itself during the
  // load.
  ASSERT_TRUE(AdMobManager::Instance);
  AdMobManager* first = AdMobManager::Instance.get();
  Frames(3);
  EXPECT_TRUE(log.Contains("Admob SDK Initilized"));

  SceneManager::LoadScene(3);
  Frames(3);
  ASSERT_EQ(scenes().activeScene().buildIndex(), 3);
  EXPECT_EQ(AdMobManager::Instance.get(), first);
  EXPECT_EQ(ServicesIn(scenes().activeScene()), 0);
  EXPECT_EQ(log.Count("Admob SDK Initilized"), 1);
  EXPECT_EQ(network().visibleBanners().size(), 1u);
}

class RaceInterstitialTest : public RaceFixture {
 protected:
  // Runs before Open spawns the service, so its first requests already use these settings.
  RaceInterstitialTest() { AnswerNextFrame(); }
  // A level scene of the race interface at this saved level, with the service already running.
  void Open(int levelProgression, bool serviceReady) {
    // The saved level is written before the interface is spawned, so it is in place when the
    // interface starts. Without serviceReady the three loading frames are skipped, and the race
    // can end before an interstitial is held.
    PlayerPrefs::SetInt("LevelProgression", levelProgression);
    game::SpawnAdService(*scene);
    if (serviceReady) Frames(3);
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    Begin();
  }
  // Sets the finishing place by hand and ends the race directly, so no running is simulated. The
  // start button must be pressed first, and Open must have built the interface that contains it.
  void FinishSecond() {
    ASSERT_TRUE(UIEventSystem::PressButton("StartButton"));
    runner().GetComponent<game::DistanceMeter>()->positionInRace = 2;
    race.manager->EndGame();
  }
  ads::LocalAdNetwork& network() { return ads::LocalAdNetwork::Current(); }

  // Not owned; the scene holds the interface, and the pointer stays null until Open is called.
  game::UIManager* ui = nullptr;
};

TEST_F(RaceInterstitialTest, TheEndOfALaterRaceShowsTheHeldInterstitial) {
  Open(4, true);  // level number 3
  FinishSecond();
  EXPECT_EQ(ui->interstitialRequests(), 1);
  ASSERT_TRUE(network().showingAd());
  EXPECT_EQ(network().showingAd()->format, ads::AdFormat::Interstitial);
  // The held ad was shown on the first request, without the detour of asking for one.
  EXPECT_FALSE(log.Contains("Interstitial ad not ready"));
}

TEST_F(RaceInterstitialTest, ARaceThatFindsNoInterstitialReadyGoesOnAndTheServiceAsksForOne) {
  Open(4, false);
  FinishSecond();
  // The interface counts its request even though the service had nothing to show.
  EXPECT_EQ(ui->interstitialRequests(), 1);
  EXPECT_TRUE(log.Contains("Interstitial ad not ready", LogLevel::Info));
  EXPECT_FALSE(network().showingAd());
  Simulate(3.5f);  // the end window comes all the same
  EXPECT_TRUE(ui->endGameWindow->gameObject().activeInHierarchy());
  // By now an interstitial has arrived and is held, but it was not put over the end window.
  EXPECT_TRUE(AdMobManager::Instance->interstitialAd);
}

}  // namespace
}  // namespace ll::test
