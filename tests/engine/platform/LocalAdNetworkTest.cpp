/*
 * Drives the local ad network through MobileAds, InterstitialAd, RewardedAd and BannerView and
 * checks which callbacks arrive, and when. A typical test requests an ad, simulates past the
 * latency, shows it, simulates past the countdown and then closes or destroys it. Results come
 * back through callbacks on later frames, so many tests check twice: right after the call, when
 * nothing may have arrived, and again after time has run. The fixture's settings reach the network
 * only through Configure, and the simulated durations are chosen to fall just short of or just
 * past the configured times.
 */
#include <gtest/gtest.h>

#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/MobileAds.h"
#include "engine/platform/RewardedAd.h"
#include "tests/engine/core/SceneFixture.h"
#include "tests/engine/platform/AdTestUnits.h"

namespace ll::test {
namespace {

using namespace ll::ads;

// What a load callback received, and on which frame.
template <class Ad>
struct LoadAnswer {
  // Tells "no answer yet" apart from an answer that carries no ad.
  bool answered = false;
  std::uint64_t frame = 0;
  // A fill sets the ad and leaves the error empty; a failure does the reverse.
  std::shared_ptr<Ad> ad;
  std::optional<LoadAdError> error;
};

// Fixes the latency at 0.5 s and the countdown at 5 s. The literal durations in the tests (0.6,
// 4.9, 5.1) are measured against these two values, so changing one here means revisiting them.
class LocalAdNetworkTest : public SceneFixture {
 protected:
  LocalAdNetworkTest() {
    settings.latencySeconds = 0.5f;
    settings.creativeSeconds = 5.0f;
    network().Configure(settings);
  }

  LocalAdNetwork& network() { return LocalAdNetwork::Current(); }
  // Edits to the settings have no effect until this is called. It also restarts the fill sequence,
  // which the fill rate test depends on.
  void Reconfigure() { network().Configure(settings); }

  template <class Ad>
  std::shared_ptr<LoadAnswer<Ad>> Request(const std::string& unit) {
    // The callback shares ownership of the answer, so it has somewhere valid to write whenever it
    // runs.
    auto answer = std::make_shared<LoadAnswer<Ad>>();
    Ad::Load(unit, AdRequest{}, [answer](std::shared_ptr<Ad> ad, std::optional<LoadAdError> error) {
      answer->answered = true;
      answer->frame = Time::frameCount();
      answer->ad = std::move(ad);
      answer->error = std::move(error);
    });
    return answer;
  }

  // A loaded ad, its answer already delivered.
  template <class Ad>
  std::shared_ptr<Ad> Loaded(const std::string& unit) {
    auto answer = Request<Ad>(unit);
    // 0.6 s with the default latency. The time passes for the whole network, so an ad already
    // showing would count down as well.
    Simulate(settings.latencySeconds + 0.1f);
    // Fatal gtest assertions need a function returning void, so a failed load is recorded here
    // with its message and the caller receives null.
    EXPECT_TRUE(answer->ad) << (answer->error ? answer->error->GetMessage() : "no answer");
    return answer->ad;
  }

  // Counts the full-screen notifications of `ad`.
  struct Events {
    int opened = 0;
    int closed = 0;
    std::vector<std::string> failures;
  };
  // Replaces the three handlers set on the ad. They share ownership of the counters, which can
  // therefore still be read after the ad is destroyed or released.
  std::shared_ptr<Events> Watch(FullScreenAd& ad) {
    auto events = std::make_shared<Events>();
    ad.OnAdFullScreenContentOpened = [events] { ++events->opened; };
    ad.OnAdFullScreenContentClosed = [events] { ++events->closed; };
    ad.OnAdFullScreenContentFailed = [events](const AdError& e) { events->failures.push_back(e.GetMessage()); };
    return events;
  }

  LocalAdNetworkSettings settings;
};

TEST_F(LocalAdNetworkTest, InitialisationCompletesOnALaterFrame) {
  bool complete = false;
  MobileAds::Initialize([&](const InitializationStatus& status) {
    complete = true;
    EXPECT_FALSE(status.getAdapterStatusMap().empty());
  });
  EXPECT_FALSE(complete);
  // 0.4 s is short of the 0.5 s latency; the further 0.2 s below brings the total to 0.6 s.
  Simulate(0.4f);
  EXPECT_FALSE(complete);
  EXPECT_FALSE(network().isInitialized());
  Simulate(0.2f);
  EXPECT_TRUE(complete);
  EXPECT_TRUE(network().isInitialized());
}

TEST_F(LocalAdNetworkTest, InterstitialFillsOnAFrameAfterTheLoad) {
  auto answer = Request<InterstitialAd>(kInterstitialUnit);
  const std::uint64_t loadFrame = Time::frameCount();
  EXPECT_FALSE(answer->answered);
  // A pending request does not count as a live ad; the count rises when the ad is delivered.
  EXPECT_EQ(network().liveAdCount(), 0);

  Simulate(0.6f);
  ASSERT_TRUE(answer->answered);
  // Strictly greater: no frame ran between the request and reading loadFrame, so an answer in the
  // same frame would give equal numbers.
  EXPECT_GT(answer->frame, loadFrame);
  ASSERT_TRUE(answer->ad);
  EXPECT_FALSE(answer->error);
  EXPECT_EQ(answer->ad->adUnitId(), kInterstitialUnit);
  EXPECT_TRUE(answer->ad->CanShowAd());
  EXPECT_EQ(network().liveAdCount(), 1);
}

TEST_F(LocalAdNetworkTest, NoFillAnswersWithAnErrorAndNoAd) {
  settings.fillRate = 0.0f;
  Reconfigure();
  auto answer = Request<InterstitialAd>(kInterstitialUnit);
  Simulate(0.6f);
  ASSERT_TRUE(answer->answered);
  EXPECT_FALSE(answer->ad);
  ASSERT_TRUE(answer->error);
  EXPECT_EQ(answer->error->GetMessage(), LocalAdNetwork::kNoFillMessage);
  EXPECT_EQ(answer->error->GetCode(), LoadAdError::kNoFill);
  EXPECT_EQ(network().liveAdCount(), 0);
}

TEST_F(LocalAdNetworkTest, AnswersWaitForTheLatency) {
  const struct {
    float latency;  // s
  } cases[] = {{0.0f}, {0.25f}, {1.0f}, {3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latency);
    settings.latencySeconds = c.latency;
    Reconfigure();
    auto answer = Request<RewardedAd>(kRewardedUnit);
    EXPECT_FALSE(answer->answered);
    // With zero latency there is no waiting period to check, and the subtraction would give a
    // negative duration. For 0.25 s the test looks at 0.2 s, finds no answer, then at 0.3 s finds
    // one.
    if (c.latency > 0.05f) {
      Simulate(c.latency - 0.05f);
      EXPECT_FALSE(answer->answered);
    }
    Simulate(0.1f);
    EXPECT_TRUE(answer->answered);
    if (answer->ad) answer->ad->Destroy();
  }
}

// Games pause (time scale 0) while a full-screen ad shows; the network keeps real time.
TEST_F(LocalAdNetworkTest, LatencyAndCountdownRunInRealTimeWhileTheGameIsPaused) {
  Time::setTimeScale(0.0f);
  auto answer = Request<RewardedAd>(kRewardedUnit);
  Simulate(0.6f);
  ASSERT_TRUE(answer->ad);
  bool rewarded = false;
  answer->ad->Show([&](const Reward&) { rewarded = true; });
  Simulate(5.1f);
  EXPECT_TRUE(rewarded);
  // Closing succeeds only once the countdown has ended, so this also shows that it ran with game
  // time stopped.
  EXPECT_TRUE(network().CloseShowingAd());
}

// A slow phone's frames, longer than the engine lets game time run in one frame, still count in
// full: the latency and the countdown keep the player's watch at any frame rate.
TEST_F(LocalAdNetworkTest, LatencyAndCountdownKeepRealTimeAtEightFramesASecond) {
  constexpr float kSlowFrame = 0.125f;
  // Guards the test itself: with a frame no longer than the engine's cap, clamped and real time
  // would agree and nothing would be proved.
  ASSERT_GT(kSlowFrame, engine->time().maximumDeltaTime);
  auto answer = Request<RewardedAd>(kRewardedUnit);
  Frames(5, kSlowFrame);  // 0.625 s
  ASSERT_TRUE(answer->ad);
  bool rewarded = false;
  answer->ad->Show([&](const Reward&) { rewarded = true; });
  // 39 frames of 0.125 s make 4.875 s, one frame short of the 5 s countdown, hence the 0.125 s
  // expected to remain.
  Frames(39, kSlowFrame);  // 4.875 s
  ASSERT_TRUE(network().showingAd());
  EXPECT_FALSE(network().showingAd()->canClose);
  EXPECT_NEAR(network().showingAd()->remainingSeconds, 0.125f, 0.01f);
  // The 40th frame reaches 5.0 s exactly; the 41st leaves one to spare.
  Frames(2, kSlowFrame);
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(network().CloseShowingAd());
}

TEST_F(LocalAdNetworkTest, FillRateDecidesTheShareOfFilledRequestsAndTheSeedRepeatsThem) {
  settings.fillRate = 0.3f;
  // Without latency a single frame is enough to deliver each answer.
  settings.latencySeconds = 0.0f;
  auto run = [&] {
    // Puts the random sequence back to its start, so that the second run can equal the first.
    Reconfigure();
    std::vector<bool> filled;
    for (int i = 0; i < 200; ++i) {
      auto answer = Request<InterstitialAd>(kInterstitialUnit);
      Frame();
      filled.push_back(answer->ad != nullptr);
      if (answer->ad) answer->ad->Destroy();
    }
    return filled;
  };
  const std::vector<bool> first = run();
  const auto fills = std::count(first.begin(), first.end(), true);
  // 200 requests at 0.3 should fill about 60 times. The standard deviation is about 6.5, so the
  // bounds of 35 and 85 leave nearly four deviations on either side.
  EXPECT_GT(fills, 35);
  EXPECT_LT(fills, 85);
  EXPECT_EQ(run(), first);
}

TEST_F(LocalAdNetworkTest, IllFormedUnitIdsFailToLoadWithAClearMessage) {
  // Mostly near misses of the accepted form. The trailing space and the wrong prefix show that the
  // whole string has to match, not just a part of it.
  const char* cases[] = {
      "",
      "ca-app-pub-1234567890123456",
      "ca-app-pub-123456789012345/1111111111",   // 15-digit publisher
      "ca-app-pub-1234567890123456/111111111",   // 9-digit unit
      "ca-app-pub-1234567890123456~1111111111",  // an app id, not a unit id
      "ca-app-pub-12345678901234x6/1111111111",
      "ca-app-pub-1234567890123456/1111111111 ",
      "xx-app-pub-1234567890123456/1111111111",
  };
  for (const char* unit : cases) {
    SCOPED_TRACE(unit);
    auto answer = Request<InterstitialAd>(unit);
    // A malformed id is answered through the load callback like other failures, not by the Load
    // call itself.
    Simulate(0.6f);
    ASSERT_TRUE(answer->answered);
    EXPECT_FALSE(answer->ad);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->GetCode(), LoadAdError::kInvalidRequest);
    EXPECT_NE(answer->error->GetMessage().find("ca-app-pub-<16 digits>/<10 digits>"), std::string::npos);
  }
  EXPECT_EQ(network().liveAdCount(), 0);
}

TEST_F(LocalAdNetworkTest, AForcedLoadFailureCarriesItsMessageAndOnlyOnce) {
  network().FailNextLoad("Network error.");
  auto failed = Request<InterstitialAd>(kInterstitialUnit);
  // Both requests are pending together, so the forced failure must go to the first one made and
  // leave this one to fill.
  auto next = Request<InterstitialAd>(kInterstitialUnit);
  Simulate(0.6f);
  ASSERT_TRUE(failed->error);
  EXPECT_EQ(failed->error->GetMessage(), "Network error.");
  EXPECT_FALSE(failed->ad);
  EXPECT_TRUE(next->ad);
}

TEST_F(LocalAdNetworkTest, AShownAdCannotShowAgain) {
  auto ad = Loaded<InterstitialAd>(kInterstitialUnit);
  auto events = Watch(*ad);
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_EQ(events->opened, 0);  // handed over on a later frame
  Frame();
  EXPECT_EQ(events->opened, 1);

  const std::optional<ShowingAd> showing = network().showingAd();
  ASSERT_TRUE(showing);
  EXPECT_EQ(showing->format, AdFormat::Interstitial);
  EXPECT_EQ(showing->adUnitId, kInterstitialUnit);
  EXPECT_FALSE(showing->canClose);
  // One frame has already been taken off the 5 s, so the check allows a little less.
  EXPECT_GT(showing->remainingSeconds, 4.9f);

  ad->Show();
  Frame();
  // Showing an ad that is itself on screen reports that it was already shown, not that another ad
  // is showing.
  EXPECT_EQ(events->failures, std::vector<std::string>{LocalAdNetwork::kAlreadyShownMessage});
  Simulate(5.1f);
  ASSERT_TRUE(network().CloseShowingAd());
  Frame();
  // An ad is good for one showing; closing it does not make it showable again.
  EXPECT_FALSE(ad->CanShowAd());
  ad->Show();
  Frame();
  EXPECT_EQ(events->failures.size(), 2u);
  EXPECT_EQ(events->opened, 1);
}

TEST_F(LocalAdNetworkTest, AFailedShowReportsItsMessageLaterAndShowsNothing) {
  auto ad = Loaded<InterstitialAd>(kInterstitialUnit);
  auto events = Watch(*ad);
  network().FailNextShow("Creative could not be rendered.");
  ad->Show();
  EXPECT_TRUE(events->failures.empty());
  Frame();
  EXPECT_EQ(events->failures, std::vector<std::string>{"Creative could not be rendered."});
  EXPECT_FALSE(network().showingAd());
  // A failed show uses the ad up, unlike a show refused because another ad is on screen.
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_EQ(events->opened, 0);
}

TEST_F(LocalAdNetworkTest, ShowFailRateOneFailsEveryShow) {
  settings.showFailRate = 1.0f;
  Reconfigure();
  auto ad = Loaded<RewardedAd>(kRewardedUnit);
  auto events = Watch(*ad);
  // A rewarded ad may be shown without a reward handler; the failure arrives through the ad's own
  // handler.
  ad->Show(nullptr);
  Frame();
  EXPECT_EQ(events->failures, std::vector<std::string>{LocalAdNetwork::kShowFailedMessage});
  EXPECT_FALSE(network().showingAd());
}

TEST_F(LocalAdNetworkTest, OnlyOneFullScreenAdShowsAtATime) {
  auto first = Loaded<InterstitialAd>(kInterstitialUnit);
  auto second = Loaded<RewardedAd>(kRewardedUnit);
  auto secondEvents = Watch(*second);
  first->Show();
  // Whether an ad can show depends on the whole network, not just on the ad: this one is loaded
  // and unused, yet blocked.
  EXPECT_FALSE(second->CanShowAd());
  second->Show(nullptr);
  Frame();
  EXPECT_EQ(secondEvents->failures, std::vector<std::string>{LocalAdNetwork::kAnotherAdShowingMessage});
  ASSERT_TRUE(network().showingAd());
  EXPECT_EQ(network().showingAd()->format, AdFormat::Interstitial);

  Simulate(5.1f);
  network().CloseShowingAd();
  EXPECT_TRUE(second->CanShowAd());  // refused while the other showed, not used up
}

TEST_F(LocalAdNetworkTest, CloseWaitsForTheCountdownThenNotifiesOnALaterFrame) {
  auto ad = Loaded<InterstitialAd>(kInterstitialUnit);
  auto events = Watch(*ad);
  ad->Show();
  Simulate(4.8f);
  ASSERT_TRUE(network().showingAd());
  EXPECT_FALSE(network().showingAd()->canClose);
  EXPECT_NEAR(network().showingAd()->remainingSeconds, 0.2f, 0.02f);
  // About 0.2 s is left, so the request to close is refused and the ad stays up.
  EXPECT_FALSE(network().CloseShowingAd());
  Simulate(0.3f);
  ASSERT_TRUE(network().showingAd());
  ASSERT_TRUE(network().showingAd()->canClose);
  // 5.1 s have passed on a 5 s countdown, and the remainder stops at exactly zero instead of going
  // negative.
  EXPECT_EQ(network().showingAd()->remainingSeconds, 0.0f);
  EXPECT_EQ(events->closed, 0);

  EXPECT_TRUE(network().CloseShowingAd());
  // The screen is free as soon as the close is accepted, while the closed notification waits for
  // the next frame.
  EXPECT_FALSE(network().showingAd());
  EXPECT_EQ(events->closed, 0);
  Frame();
  EXPECT_EQ(events->closed, 1);
  EXPECT_FALSE(network().CloseShowingAd());
  EXPECT_EQ(network().liveAdCount(), 1);  // closed is not destroyed
}

TEST_F(LocalAdNetworkTest, AutoCloseEndsTheAdWhenItsCountdownEnds) {
  settings.autoClose = true;
  Reconfigure();
  auto ad = Loaded<InterstitialAd>(kInterstitialUnit);
  auto events = Watch(*ad);
  ad->Show();
  Simulate(4.9f);
  EXPECT_EQ(events->closed, 0);
  EXPECT_TRUE(network().showingAd());
  // Takes the total from 4.9 s to 5.1 s; the ad ends with no call to CloseShowingAd.
  Simulate(0.2f);
  EXPECT_EQ(events->closed, 1);
  EXPECT_FALSE(network().showingAd());
}

TEST_F(LocalAdNetworkTest, RewardIsEarnedOnlyWhenTheCountdownCompletes) {
  settings.rewardType = "Gold";
  settings.rewardAmount = 7.5;
  Reconfigure();
  auto ad = Loaded<RewardedAd>(kRewardedUnit);
  auto events = Watch(*ad);
  std::vector<Reward> rewards;
  // -1 means no reward has arrived. The handler stores the closed count it sees, so a final 0
  // proves that the reward came before the close notification.
  int closedWhenRewarded = -1;
  ad->Show([&](const Reward& reward) {
    rewards.push_back(reward);
    closedWhenRewarded = events->closed;
  });
  Simulate(4.9f);
  EXPECT_TRUE(rewards.empty());
  Simulate(0.2f);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].Type, "Gold");
  EXPECT_EQ(rewards[0].Amount, 7.5);
  network().CloseShowingAd();
  Frame();
  EXPECT_EQ(closedWhenRewarded, 0);
  EXPECT_EQ(events->closed, 1);
  // Closing after the countdown must not pay the reward a second time.
  EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(LocalAdNetworkTest, DestroyingAShowingRewardedAdEarnsNothingAndSendsNothing) {
  auto ad = Loaded<RewardedAd>(kRewardedUnit);
  auto events = Watch(*ad);
  bool rewarded = false;
  ad->Show([&](const Reward&) { rewarded = true; });
  Simulate(2.0f);
  ad->Destroy();
  EXPECT_FALSE(network().showingAd());
  // Brings the total to 8 s, well past the point where the countdown would have ended, so a reward
  // or close still pending would have shown up.
  Simulate(6.0f);
  EXPECT_FALSE(rewarded);
  EXPECT_EQ(events->closed, 0);
  EXPECT_EQ(network().liveAdCount(), 0);
}

TEST_F(LocalAdNetworkTest, DestroyDropsPendingNotificationsAndTheLiveCount) {
  auto kept = Loaded<InterstitialAd>(kInterstitialUnit);
  auto destroyed = Loaded<InterstitialAd>(kInterstitialUnit);
  EXPECT_EQ(network().liveAdCount(), 2);
  auto events = Watch(*destroyed);
  network().FailNextShow("never delivered");
  destroyed->Show();
  // Destroyed before the frame that would deliver the failure. The test still holds the ad and its
  // handlers, so the silence comes from Destroy and not from the object being gone.
  destroyed->Destroy();
  EXPECT_EQ(network().liveAdCount(), 1);
  Frame();
  EXPECT_TRUE(events->failures.empty());

  // Showing a destroyed ad puts nothing on screen, and 6 s is long enough for a whole countdown to
  // have run.
  destroyed->Show();
  Simulate(6.0f);
  EXPECT_FALSE(destroyed->CanShowAd());
  EXPECT_EQ(events->opened, 0);
  EXPECT_FALSE(network().showingAd());
  EXPECT_TRUE(kept->CanShowAd());
}

TEST_F(LocalAdNetworkTest, AnAdDroppedWithoutDestroyStaysCountedAsALeak) {
  // The returned pointer is dropped at once. The live count falls on Destroy, not when the last
  // reference goes, which is what makes a forgotten Destroy visible.
  Loaded<InterstitialAd>(kInterstitialUnit);
  EXPECT_EQ(network().liveAdCount(), 1);
}

// The usual game pattern: on close, destroy the ad and drop the last reference to it.
TEST_F(LocalAdNetworkTest, AClosedHandlerMayDestroyAndReleaseItsAd) {
  std::shared_ptr<InterstitialAd> held = Loaded<InterstitialAd>(kInterstitialUnit);
  int closed = 0;
  // Captures by reference: a copy of the pointer stored in the ad's own handler would keep the ad
  // alive in a cycle. The reset drops the test's reference while the handler is still running, so
  // delivery has to cope with the ad being released during the call.
  held->OnAdFullScreenContentClosed = [&] {
    ++closed;
    held->Destroy();
    held.reset();
  };
  held->Show();
  Simulate(5.1f);
  network().CloseShowingAd();
  Frame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(held);
  EXPECT_EQ(network().liveAdCount(), 0);
}

class BannerTest : public LocalAdNetworkTest {
 protected:
  struct BannerEvents {
    int loaded = 0;
    std::vector<std::string> failures;
  };
  // Hides the base fixture's Watch for full-screen ads, so an unqualified call in a banner test
  // finds only this one.
  std::shared_ptr<BannerEvents> Watch(BannerView& banner) {
    auto events = std::make_shared<BannerEvents>();
    banner.OnBannerAdLoaded = [events] { ++events->loaded; };
    banner.OnBannerAdLoadFailed = [events](const LoadAdError& e) { events->failures.push_back(e.GetMessage()); };
    return events;
  }
};

TEST_F(BannerTest, ALoadedBannerShowsAtItsPositionUntilHiddenOrDestroyed) {
  BannerView banner(kBannerUnit, AdSize::Banner, AdPosition::Bottom);
  auto events = Watch(banner);
  banner.LoadAd(AdRequest{});
  EXPECT_EQ(events->loaded, 0);
  EXPECT_TRUE(network().visibleBanners().empty());
  // A banner appears by itself once loaded; Show is needed only after Hide.
  Simulate(0.6f);
  EXPECT_EQ(events->loaded, 1);
  ASSERT_EQ(network().visibleBanners().size(), 1u);
  // Copied, because the list of visible banners changes with the calls below.
  const VisibleBanner shown = network().visibleBanners()[0];
  EXPECT_EQ(shown.adUnitId, kBannerUnit);
  EXPECT_EQ(shown.position, AdPosition::Bottom);
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(shown.size, (AdSize{320, 50}));
  EXPECT_EQ(network().liveAdCount(), 1);

  banner.Hide();
  EXPECT_TRUE(network().visibleBanners().empty());
  // Brings back the banner that was hidden, with no new load.
  banner.Show();
  EXPECT_EQ(network().visibleBanners().size(), 1u);
  banner.Destroy();
  EXPECT_TRUE(network().visibleBanners().empty());
  EXPECT_EQ(network().liveAdCount(), 0);
}

TEST_F(BannerTest, LoadFailuresReachTheFailedHandler) {
  const struct {
    const char* label;
    const char* unit;
    float fillRate;
    std::string expectedStart;
  } cases[] = {
      {"no fill", kBannerUnit, 0.0f, LocalAdNetwork::kNoFillMessage},
      {"ill-formed unit", "ca-app-pub-1/2", 1.0f, "Invalid ad unit id 'ca-app-pub-1/2'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    settings.fillRate = c.fillRate;
    // The ill-formed unit runs with a fill rate of 1, so its failure can come only from the id.
    Reconfigure();
    BannerView banner(c.unit, AdSize::Banner, AdPosition::Bottom);
    auto events = Watch(banner);
    banner.LoadAd(AdRequest{});
    EXPECT_TRUE(events->failures.empty());
    Simulate(0.6f);
    ASSERT_EQ(events->failures.size(), 1u);
    // rfind with position 0 tests for a prefix, since the message for a bad id may continue after
    // the expected start.
    EXPECT_EQ(events->failures[0].rfind(c.expectedStart, 0), 0u) << events->failures[0];
    EXPECT_EQ(events->loaded, 0);
    EXPECT_TRUE(network().visibleBanners().empty());
    EXPECT_EQ(network().liveAdCount(), 0);
  }
}

TEST_F(BannerTest, ABannerGoneBeforeItsAnswerIsNotCalled) {
  // Declared outside the inner scope so that the counters can be read after the banner is gone.
  auto events = std::make_shared<BannerEvents>();
  {
    BannerView banner(kBannerUnit, AdSize::Banner, AdPosition::Top);
    events = Watch(banner);
    banner.LoadAd(AdRequest{});
  }
  // The banner went out of scope with its load pending; the answer falls due at 0.5 s and must not
  // reach it.
  Simulate(0.6f);
  EXPECT_EQ(events->loaded, 0);
}

TEST_F(BannerTest, ABannerDestroyedWhileLoadingIsForgottenWhenTheAnswerComes) {
  BannerView banner(kBannerUnit, AdSize::Banner, AdPosition::Bottom);
  auto events = Watch(banner);
  banner.LoadAd(AdRequest{});
  // Here the object lives on with its handlers set, so it is Destroy that must cancel the pending
  // answer, and the late fill must not be counted as a live ad.
  banner.Destroy();
  Simulate(0.6f);
  EXPECT_EQ(events->loaded, 0);
  EXPECT_TRUE(network().visibleBanners().empty());
  EXPECT_EQ(network().liveAdCount(), 0);
}

TEST_F(LocalAdNetworkTest, OutOfRangeSettingsAreLoggedAndReplaced) {
  // Each case puts one setting out of range and leaves the rest at their defaults, so the expected
  // columns also pin those defaults: fill 1, show failure 0, latency 0.5 s, creative 5 s. A bad
  // value moves to the nearest bound: a fill rate of 1.5 becomes 1, and -0.2 becomes 0.
  const struct {
    const char* label;
    LocalAdNetworkSettings given;
    float fillRate, showFailRate, latency, creative;
  } cases[] = {
      {"fill above one", {.fillRate = 1.5f}, 1.0f, 0.0f, 0.5f, 5.0f},
      {"fill below zero", {.fillRate = -0.2f}, 0.0f, 0.0f, 0.5f, 5.0f},
      {"fail rate above one", {.showFailRate = 2.0f}, 1.0f, 1.0f, 0.5f, 5.0f},
      {"negative latency", {.latencySeconds = -1.0f}, 1.0f, 0.0f, 0.0f, 5.0f},
      {"negative creative", {.creativeSeconds = -3.0f}, 1.0f, 0.0f, 0.5f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Cleared for each case so that the single warning expected below belongs to this one.
    log.Clear();
    network().Configure(c.given);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().at(0).level, LogLevel::Warning);
    EXPECT_EQ(network().settings().fillRate, c.fillRate);
    EXPECT_EQ(network().settings().showFailRate, c.showFailRate);
    EXPECT_EQ(network().settings().latencySeconds, c.latency);
    EXPECT_EQ(network().settings().creativeSeconds, c.creative);
  }
}

}  // namespace
}  // namespace ll::test
