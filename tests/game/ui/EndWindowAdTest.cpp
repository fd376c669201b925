#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/ads/AdMobManager.h"
#include "game/audio/SoundManager.h"
#include "game/course/DistanceMeter.h"
#include "game/prefabs/AdPrefabs.h"
#include "game/prefabs/RaceInterfacePrefabs.h"
#include "game/ui/EndWindowTimings.h"
#include "game/ui/UIManager.h"
#include "tests/game/RaceFixture.h"

namespace ll::test {
namespace {

using game::AdMobManager;

constexpr float kAdSeconds = 1.5f;        // s of real time before the ad can be closed
constexpr int kMostFramesOfAnEnd = 3000;  // a guard: the longest end sequence here is far shorter
constexpr std::size_t kEndTrack = 2;      // the SoundManager's source that plays from the finish

// A level scene with the race interface and the ad service, an interstitial loaded and waiting.
class EndWindowAdTest : public RaceFixture {
 protected:
  EndWindowAdTest() {
    settings.latencySeconds = 0.0f;
    settings.creativeSeconds = kAdSeconds;
    network().Configure(settings);
    engine->sceneManager().SetProvider([](int index) -> SceneDefinition {
      return {"scene " + std::to_string(index), [](Scene&) {}};
    });
  }

  // The service outlives scenes: the first case spawns it, later ones find it there.
  void Open(int levelProgression, int gold) {
    PlayerPrefs::SetInt("LevelProgression", levelProgression);
    PlayerPrefs::SetInt("Gold", gold);
    if (!AdMobManager::Instance) game::SpawnAdService(*scene);
    Frames(3);
    ASSERT_TRUE(service().interstitialAd && service().interstitialAd->CanShowAd());
    Floor();
    ui = &game::SpawnRaceInterface(*scene);
    Begin();
    ASSERT_FALSE(network().showingAd()) << "no ad before the start below level seven";
  }
  void Finish(int place) {
    ASSERT_TRUE(UIEventSystem::PressButton("StartButton"));
    runner().GetComponent<game::DistanceMeter>()->positionInRace = place;
    Frame();
    race.manager->EndGame();
    finishedAt = Time::time();
  }
  void Until(double secondsAfterFinish) {
    while (Time::time() < finishedAt + secondsAfterFinish) Frame();
  }
  // The player closes the ad the moment its close button appears.
  void CloseWhenAllowed() {
    if (network().showingAd() && network().showingAd()->canClose) network().CloseShowingAd();
  }
  // Frames until the count has paid everything; how many it took.
  int FramesUntilCounted() {
    int frames = 0;
    while (Gold() < Counted() && frames < kMostFramesOfAnEnd) {
      const int before = Gold();
      Frame();
      ++frames;
      EXPECT_LE(Gold() - before, 1) << "one coin a frame";
    }
    return frames;
  }

  ads::LocalAdNetwork& network() { return ads::LocalAdNetwork::Current(); }
  AdMobManager& service() { return *AdMobManager::Instance; }
  bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
  bool EndWindowShown() { return Shown(ui->endGameWindow->gameObject()); }
  bool EarnedShown() { return Shown(ui->goldEarnedInfo->gameObject()); }
  AudioSource& EndTrack() { return *race.sound->audioSource.at(kEndTrack); }
  int Gold() { return PlayerPrefs::GetInt("Gold"); }
  int Counted() { return ui->GoldAtStart() + ui->GoldEarned(); }
  std::vector<Vector3> CoinPositions() {
    std::vector<Particle> coins(static_cast<std::size_t>(ui->coinExplosion->particleCount()));
    ui->coinExplosion->GetParticles(coins);
    std::vector<Vector3> positions;
    for (const Particle& coin : coins) positions.push_back(coin.position);
    return positions;
  }

  ads::LocalAdNetworkSettings settings;
  game::UIManager* ui = nullptr;
  double finishedAt = 0.0;
};

// From the level where the finish shows an interstitial, the end sequence waits under the ad: no
// game time passes, no window opens, no coin is counted, the end track is paused. After the
// close it runs exactly as it does on a level without the ad, only later in real time.
TEST_F(EndWindowAdTest, TheEndSequenceWaitsUnderTheFinishsInterstitialAndThenRunsAsWithout) {
  struct Case {
    const char* name;
    int levelProgression;
    bool adAtTheFinish;
  };
  const Case cases[] = {
      {"level 2: no ad at the finish", 3, false},
      {"level 3: the first with one", 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScene();
    Open(c.levelProgression, 100);
    Finish(2);
    const double finishedReal = Time::unscaledTime();
    EXPECT_EQ(network().showingAd().has_value(), c.adAtTheFinish);
    EXPECT_EQ(ui->interstitialRequests(), c.adAtTheFinish ? 1 : 0);

    int frames = 0;
    for (; !EndWindowShown() && frames < kMostFramesOfAnEnd; ++frames) {
      if (network().showingAd()) {
        ASSERT_EQ(Time::time(), finishedAt);
        ASSERT_EQ(Gold(), 100);
        ASSERT_FALSE(EndTrack().isPlaying());
      }
      CloseWhenAllowed();
      Frame();
    }
    ASSERT_TRUE(EndWindowShown());
    EXPECT_TRUE(EndTrack().isPlaying());
    EXPECT_NEAR(Time::time() - finishedAt, 3.0, 0.02) << "game seconds to the end window";
    const double adSeconds = c.adAtTheFinish ? kAdSeconds : 0.0;
    EXPECT_NEAR(Time::unscaledTime() - finishedReal, 3.0 + adSeconds, 0.1) << "real seconds to the end window";

    while (Gold() == 100 && frames++ < kMostFramesOfAnEnd) Frame();
    EXPECT_NEAR(Time::time() - finishedAt, game::kSecondsFromFinishToCount, 0.02);
    FramesUntilCounted();
    EXPECT_EQ(Gold(), 100 + ui->GoldEarned());
    EXPECT_EQ(ui->goldEarnedInfo->text, "+" + std::to_string(ui->GoldEarned()));
  }
}

// An ad over the count holds it for the ad's whole time, whoever closes the ad; the count then
// plays on in view, a coin a frame, to the same balance. The coins in flight hold too.
TEST_F(EndWindowAdTest, AnAdOverTheCountHoldsItAndTheCountPlaysOnToTheSameBalance) {
  struct Case {
    const char* name;
    bool closesItself;
  };
  const Case cases[] = {{"the player closes it", false}, {"it closes itself", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScene();
    settings.autoClose = c.closesItself;
    network().Configure(settings);
    Open(3, 100);
    Finish(1);
    Until(5.1);
    const int counted = Gold();
    ASSERT_GT(counted, 100);
    ASSERT_LT(counted, Counted());
    const std::string earned = "+" + std::to_string(ui->GoldEarned());

    service().ShowInterstialAd();
    ASSERT_TRUE(network().showingAd());
    const double clock = Time::time();
    const std::vector<Vector3> coins = CoinPositions();
    ASSERT_FALSE(coins.empty());
    int covered = 0;
    while (network().showingAd() && covered < kMostFramesOfAnEnd) {
      if (!c.closesItself) CloseWhenAllowed();
      Frame();
      ++covered;
      ASSERT_EQ(Gold(), counted);
      ASSERT_EQ(Time::time(), clock);
      ASSERT_TRUE(EarnedShown());
      ASSERT_EQ(ui->goldEarnedInfo->text, earned);
    }
    EXPECT_GE(covered, static_cast<int>(kAdSeconds * 60.0f) - 2) << "held for the ad's whole countdown";
    EXPECT_EQ(CoinPositions(), coins);

    const int remaining = Counted() - counted;
    const int frames = FramesUntilCounted();
    EXPECT_GE(frames, remaining);
    EXPECT_LE(frames, remaining + 2);
    Frames(30);
    EXPECT_EQ(Gold(), 100 + ui->GoldEarned());
    EXPECT_TRUE(EarnedShown());
    EXPECT_EQ(ui->goldEarnedInfo->text, earned);
  }
}

// Next during a count an ad holds still stores the whole reward at once, and nothing is added
// on top once the ad has gone.
TEST_F(EndWindowAdTest, NextDuringAHeldCountStoresTheWholeRewardOnce) {
  struct Case {
    const char* name;
    bool whileTheAdIsUp;
  };
  const Case cases[] = {{"pressed while the ad is up", true}, {"pressed right after it closed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScene();
    Open(3, 100);
    Finish(1);
    Until(5.1);
    ASSERT_LT(Gold(), Counted());
    service().ShowInterstialAd();
    Frames(10);
    if (!c.whileTheAdIsUp) {
      while (network().showingAd()) {
        CloseWhenAllowed();
        Frame();
      }
      Frame();  // the closed notification
    }
    const int whole = Counted();
    ASSERT_LT(Gold(), whole);
    ASSERT_TRUE(UIEventSystem::PressButton("NextButton"));
    EXPECT_EQ(Gold(), whole);
    for (int frame = 0; network().showingAd() && frame < kMostFramesOfAnEnd; ++frame) {
      CloseWhenAllowed();
      Frame();
    }
    Frames(30);
    EXPECT_EQ(engine->sceneManager().activeScene().buildIndex(), 4);
    EXPECT_EQ(Gold(), whole);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

}  // namespace
}  // namespace ll::test
