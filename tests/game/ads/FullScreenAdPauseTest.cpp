#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalAdNetwork.h"
#include "game/ads/AdMobManager.h"
#include "tests/game/ads/AdServiceFixture.h"

namespace ll::test {
namespace {

using ads::AdFormat;

// Counts how many waits of a tenth of a second of game time have ended.
class GameTimeTicker : public Behaviour {
 public:
  static constexpr float kTick = 0.1f;  // s of game time
  int ticks = 0;

  void Start() override { StartCoroutine(Tick()); }

 private:
  Routine Tick() {
    while (true) {
      co_await WaitForSeconds{kTick};
      ++ticks;
    }
  }
};

class FullScreenAdPauseTest : public AdServiceFixture {
 protected:
  // A looping sound that plays from the start, as the level's music does.
  AudioSource& Music() {
    GameObject& object = scene->CreateGameObject("Music");
    auto& music = object.AddComponent<AudioSource>();
    music.loop = true;
    music.setClip(AudioClip::Create("hum", 8000, 1, std::vector<float>(8000 * 4, 0.1f)));
    music.Play();
    return music;
  }
  GameTimeTicker& Ticker() { return scene->CreateGameObject("Ticker").AddComponent<GameTimeTicker>(); }

  // A service of its own for each case: the one before it is freed first (it outlives scenes).
  game::AdMobManager& FreshService() {
    if (game::AdMobManager* old = game::AdMobManager::Instance.get()) {
      Object::Destroy(old->gameObject());
      Frame();
    }
    return SpawnReady();
  }

  void Show(game::AdMobManager& service, AdFormat format) {
    if (format == AdFormat::Rewarded) {
      service.ShowRewardedAd();
    } else {
      service.ShowInterstialAd();
    }
  }
};

// While an interstitial or rewarded ad covers the screen nothing of the game moves on game time:
// the clock, routines that wait seconds, the music. Once it is closed everything goes on from
// where it stood, at the speed the game had.
TEST_F(FullScreenAdPauseTest, AFullScreenAdStopsGameTimeAndTheMusicUntilItIsClosed) {
  struct Case {
    const char* name;
    AdFormat format;
    float timeScale;  // the game's speed before the ad
  };
  const Case cases[] = {
      {"interstitial", AdFormat::Interstitial, 1.0f},
      {"rewarded", AdFormat::Rewarded, 1.0f},
      {"interstitial in slowed time", AdFormat::Interstitial, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene = &engine->sceneManager().ResetToEmptyScene("test");
    Time::setTimeScale(c.timeScale);
    game::AdMobManager& service = FreshService();
    AudioSource& music = Music();
    GameTimeTicker& ticker = Ticker();
    Frames(30);
    ASSERT_TRUE(music.isPlaying());

    Show(service, c.format);
    ASSERT_TRUE(network().showingAd());
    EXPECT_TRUE(service.holdsGameForAd());
    const double clock = Time::time();
    const int ticks = ticker.ticks;
    const float musicAt = music.time();
    int framesCovered = 0;
    while (network().showingAd() && !network().showingAd()->canClose) {
      Frame();
      ++framesCovered;
      ASSERT_EQ(Time::time(), clock);
      ASSERT_EQ(ticker.ticks, ticks);
      ASSERT_FALSE(music.isPlaying());
      ASSERT_EQ(music.time(), musicAt);
    }
    EXPECT_GE(framesCovered, static_cast<int>(kCreativeSeconds * 60.0f) - 2) << "the ad counts down in real time";

    ASSERT_TRUE(network().CloseShowingAd());
    Frames(2);  // the closed notification
    EXPECT_FALSE(service.holdsGameForAd());
    EXPECT_EQ(Time::timeScale(), c.timeScale);
    EXPECT_TRUE(music.isPlaying());
    Simulate(0.5f);
    EXPECT_NEAR(Time::time() - clock, 0.5 * c.timeScale, 0.05);
    EXPECT_GT(ticker.ticks, ticks);
    EXPECT_GT(music.time(), musicAt);
  }
  Time::setTimeScale(1.0f);
}

// The ad never took the screen, or it went without a close: the game is not left standing still.
TEST_F(FullScreenAdPauseTest, AnAdThatFailsToShowOrIsFreedOnScreenGivesTheGameBack) {
  struct Case {
    const char* name;
    bool failShow;
  };
  const Case cases[] = {{"show fails", true}, {"service freed with the ad on screen", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::AdMobManager& service = FreshService();
    if (c.failShow) network().FailNextShow("no screen");
    service.ShowInterstialAd();
    if (!c.failShow) {
      ASSERT_TRUE(network().showingAd());
      Object::Destroy(service.gameObject());
    }
    Frames(3);
    EXPECT_FALSE(network().showingAd());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    const double clock = Time::time();
    Frame();
    EXPECT_GT(Time::time(), clock);
  }
}

// A sound the game had paused itself is the game's to resume, not the ad's.
TEST_F(FullScreenAdPauseTest, ASoundPausedBeforeTheAdStaysPausedAfterIt) {
  game::AdMobManager& service = SpawnReady();
  AudioSource& music = Music();
  AudioSource& jingle = Music();
  Frames(5);
  jingle.Pause();
  service.ShowInterstialAd();
  WatchToTheEnd();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(jingle.isPlaying());
}

}  // namespace
}  // namespace ll::test
