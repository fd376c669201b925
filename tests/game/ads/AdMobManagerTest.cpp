/*
 * Drives the ad service through the local ad network and judges it by four things: its log lines,
 * the ads it holds, the network's count of live ads and the saved "Gold" balance. The network
 * answers through frames, so the tests step frame by frame and check the state between a request
 * and its answer. A ready service accounts for three live ads, so another count points to an ad
 * that was freed, still awaited or leaked. Network settings and planned failures have to be in
 * place before the request they are meant to affect. Two parameterised suites run one body over
 * both full-screen formats and over a range of reported rewards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/platform/AdUnitId.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/RewardedAd.h"
#include "game/ads/RewardedCoins.h"
#include "game/ads/Rewards.h"
#include "tests/game/ads/AdServiceFixture.h"

namespace ll::test {
namespace {

using game::AdMobManager;

// Index of the first line with exactly this text, or -1.
int LineIndex(const LogCapture& log, const std::string& text) {
  const std::vector<LogLine>& lines = log.lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text == text) return static_cast<int>(i);
  }
  return -1;
}

// Asking rfind to search from position 0 allows a match only at the very start of the line, so
// this is a prefix test that doesn't scan the rest.
int CountStartingWith(const LogCapture& log, const std::string& prefix) {
  int count = 0;
  for (const LogLine& line : log.lines()) count += line.text.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

// Takes the text between the slash and the last dash before it: for "a-b-1234/56" the slash is at
// 8 and the dash at 3, so four characters from index 4 give "1234". With no dash, npos + 1 wraps
// to 0 and the result starts at the beginning of the string.
std::string PublisherOf(const std::string& adUnitId) {
  const std::size_t dash = adUnitId.rfind('-', adUnitId.find('/'));
  return adUnitId.substr(dash + 1, adUnitId.find('/') - dash - 1);
}

// Adds nothing to the fixture; it gives these tests their suite name and the parameterised suites
// below a common base.
class AdMobManagerTest : public AdServiceFixture {};

TEST_F(AdMobManagerTest, TheBuildsThreeAdUnitsAreWellFormedAndShareOnePublisher) {
  AdMobManager& service = Spawn();
  EXPECT_EQ(service.bannerAdUnitId, build_settings::kBannerAdUnitId);
  EXPECT_EQ(service.interestitialAdUnitId, build_settings::kInterstitialAdUnitId);
  EXPECT_EQ(service.rewardedAdUnitId, build_settings::kRewardedAdUnitId);
  for (const std::string& unit : {service.bannerAdUnitId, service.interestitialAdUnitId, service.rewardedAdUnitId}) {
    EXPECT_TRUE(ads::AdUnitId::IsWellFormed(unit)) << unit;
  }
  // Only the banner's publisher is measured; the two equalities that follow carry the length of 16
  // over to the other units.
  EXPECT_EQ(PublisherOf(service.bannerAdUnitId).size(), 16u);
  EXPECT_EQ(PublisherOf(service.interestitialAdUnitId), PublisherOf(service.bannerAdUnitId));
  EXPECT_EQ(PublisherOf(service.rewardedAdUnitId), PublisherOf(service.bannerAdUnitId));
}

TEST_F(AdMobManagerTest, InitialisationLogsThenLoadsTheBannerTheInterstitialAndTheRewardedAd) {
  AdMobManager& service = Spawn();
  // The instance is set by spawning alone, before any frame has run.
  EXPECT_EQ(AdMobManager::Instance.get(), &service);
  Frame();  // Start asks the SDK to initialise
  EXPECT_FALSE(log.Contains("Admob SDK Initilized"));
  EXPECT_FALSE(service.bannerView);
  // The first of these frames brings the initialisation answer, which sends the three load
  // requests; the second brings their answers.
  Frames(2);

  // This has to be an assertion that stops the test: a missing line has index -1, and the order
  // checks below would then pass for any line that is present.
  ASSERT_TRUE(log.Contains("Admob SDK Initilized", LogLevel::Info));
  for (const char* loaded : {"Banner ad loaded.", "Interstitial ad loaded", "Rewarded ad loaded."}) {
    EXPECT_TRUE(log.Contains(loaded, LogLevel::Info)) << loaded;
    EXPECT_GT(LineIndex(log, loaded), LineIndex(log, "Admob SDK Initilized")) << loaded;
  }
  ASSERT_TRUE(service.bannerView);
  EXPECT_EQ(service.bannerView->size(), ads::AdSize::Banner);
  EXPECT_EQ(service.bannerView->position(), ads::AdPosition::Bottom);
  const std::vector<ads::VisibleBanner> banners = network().visibleBanners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].adUnitId, build_settings::kBannerAdUnitId);
  EXPECT_EQ(banners[0].position, ads::AdPosition::Bottom);
  ASSERT_TRUE(service.interstitialAd);
  ASSERT_TRUE(service.rewardedAd);
  EXPECT_EQ(service.interstitialAd->adUnitId(), build_settings::kInterstitialAdUnitId);
  EXPECT_EQ(service.rewardedAd->adUnitId(), build_settings::kRewardedAdUnitId);
  EXPECT_TRUE(service.interstitialAd->CanShowAd());
  EXPECT_TRUE(service.rewardedAd->CanShowAd());
  // One banner, one interstitial and one rewarded ad.
  EXPECT_EQ(network().liveAdCount(), 3);
  EXPECT_FALSE(network().showingAd());  // loading in advance shows nothing
}

TEST_F(AdMobManagerTest, AnInterstitialAskedForBeforeItLoadedIsRequestedThenShownNextTime) {
  AdMobManager& service = Spawn();
  Frame();
  // Initialisation has been asked for but not answered, so nothing is held; the call logs that and
  // sends a request of its own.
  service.ShowInterstialAd();
  EXPECT_TRUE(log.Contains("Interstitial ad not ready", LogLevel::Info));
  Frames(3);
  EXPECT_FALSE(network().showingAd());  // the answer never shows by itself
  ASSERT_TRUE(service.interstitialAd);

  // Drops the earlier "not ready" line, which would otherwise fail the check after the second
  // attempt.
  log.Clear();
  service.ShowInterstialAd();
  EXPECT_FALSE(log.Contains("Interstitial ad not ready"));
  ASSERT_TRUE(network().showingAd());
  EXPECT_EQ(network().showingAd()->format, ads::AdFormat::Interstitial);
}

TEST_F(AdMobManagerTest, AClosedInterstitialIsFreedAndTheNextOneRequestedAtOnce) {
  AdMobManager& service = SpawnReady();
  // Keeping a shared pointer to the shown ad keeps its address occupied, so the later inequality
  // proves a different object and not a reused address.
  const std::shared_ptr<ads::InterstitialAd> shown = service.interstitialAd;
  service.ShowInterstialAd();
  // Runs 0.55 s against a creative of 0.5 s, so the ad can be closed by then.
  Simulate(kCreativeSeconds + 0.05f);
  ASSERT_TRUE(network().CloseShowingAd());
  log.Clear();
  Frame();  // the closed notification
  ASSERT_TRUE(log.Contains("Interstitial ad closed", LogLevel::Info));
  EXPECT_FALSE(service.interstitialAd);   // asked for, not here yet
  EXPECT_EQ(network().liveAdCount(), 2);  // the shown one is freed

  // The closed notification sent the request in the previous frame; its answer takes one more.
  Frame();
  ASSERT_TRUE(service.interstitialAd);
  EXPECT_NE(service.interstitialAd, shown);
  EXPECT_TRUE(service.interstitialAd->CanShowAd());
  EXPECT_GT(LineIndex(log, "Interstitial ad loaded"), LineIndex(log, "Interstitial ad closed"));
  EXPECT_EQ(network().liveAdCount(), 3);
}

TEST_F(AdMobManagerTest, AClosedRewardedAdRequestsTheNextOneAtOnceWithoutALogLine) {
  AdMobManager& service = SpawnReady();
  const std::shared_ptr<ads::RewardedAd> shown = service.rewardedAd;
  service.ShowRewardedAd();
  Simulate(kCreativeSeconds + 0.05f);
  ASSERT_TRUE(network().CloseShowingAd());
  // Cleared after the close but before the frame that delivers its notification, so a line written
  // in response would still be caught below.
  log.Clear();
  Frame();
  EXPECT_FALSE(service.rewardedAd);
  EXPECT_EQ(network().liveAdCount(), 2);
  Frame();
  ASSERT_TRUE(service.rewardedAd);
  EXPECT_NE(service.rewardedAd, shown);
  EXPECT_EQ(network().liveAdCount(), 3);
  for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find("closed"), std::string::npos) << line.text;
}

// A show attempt while a request is under way starts a second one: whichever answers last is
// held, and the ad it replaces is freed rather than left loaded in the network.
TEST_F(AdMobManagerTest, TheLaterAnswerOfTwoRequestsIsHeldAndTheEarlierAdFreed) {
  settings.latencySeconds = 0.3f;
  Reconfigure();
  AdMobManager& service = Spawn();
  Frame();
  Simulate(0.31f);
  ASSERT_TRUE(log.Contains("Admob SDK Initilized"));  // the first requests go out now, 0.3 s long
  // The new latency applies to requests made from here on; those under way keep their 0.3 s. That
  // is what makes the second request answer before the first.
  settings.latencySeconds = 0.0f;
  Reconfigure();
  service.ShowInterstialAd();  // nothing held: a second, quick request
  service.ShowRewardedAd();
  Frame();
  // Copies of the quick ads, kept to compare with what the service holds after the slow answers.
  const std::shared_ptr<ads::InterstitialAd> quickInterstitial = service.interstitialAd;
  const std::shared_ptr<ads::RewardedAd> quickRewarded = service.rewardedAd;
  ASSERT_TRUE(quickInterstitial);
  ASSERT_TRUE(quickRewarded);

  Simulate(0.35f);  // the slow answers of the first requests
  // One line for the quick answer and one for the slow one: both loads succeed, and the later
  // simply takes the place of the earlier.
  EXPECT_EQ(log.Count("Interstitial ad loaded"), 2);
  EXPECT_EQ(log.Count("Rewarded ad loaded."), 2);
  ASSERT_TRUE(service.interstitialAd);
  ASSERT_TRUE(service.rewardedAd);
  EXPECT_NE(service.interstitialAd, quickInterstitial);
  EXPECT_NE(service.rewardedAd, quickRewarded);
  // The test's own pointers keep these objects alive, so it is the freeing in the network, not the
  // end of the object, that makes them unable to show.
  EXPECT_FALSE(quickInterstitial->CanShowAd());
  EXPECT_FALSE(quickRewarded->CanShowAd());
  EXPECT_EQ(network().liveAdCount(), 3);  // banner and one of each, nothing leaked
}

TEST_F(AdMobManagerTest, AnAdOnScreenIsNotCutShortByANewerAnswer) {
  AdMobManager& service = SpawnReady();
  service.ShowRewardedAd();
  ASSERT_TRUE(network().showingAd());
  service.LoadRewardedAd();  // answered while the first is still on screen
  Frame();
  ASSERT_TRUE(network().showingAd());
  EXPECT_EQ(network().showingAd()->format, ads::AdFormat::Rewarded);
  // Starting from zero makes the balance afterwards equal to the grant itself, which shows the ad
  // on screen still pays out after a newer one was loaded.
  PlayerPrefs::SetInt("Gold", 0);
  WatchToTheEnd();
  EXPECT_EQ(Gold(), game::kRewardedAdCoins);
  Frames(2);
  EXPECT_EQ(network().liveAdCount(), 3);  // the shown one freed on close, a fresh one held
  ASSERT_TRUE(service.rewardedAd);
  EXPECT_TRUE(service.rewardedAd->CanShowAd());
}

// One row per full-screen format. Member pointers let the same test body call that format's load
// and show, and the expected lines are spelled out in full because the formats word them
// differently, down to the space after the colon.
struct LoadFailureCase {
  const char* name;
  void (AdMobManager::*load)();
  void (AdMobManager::*show)();
  const char* failedLine;
  const char* loadedLine;
};

// GoogleTest finds this by argument lookup and prints the case by name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const LoadFailureCase& c, std::ostream* out) { *out << c.name; }

class AdLoadFailureTest : public AdMobManagerTest, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(AdLoadFailureTest, IsLoggedAsAnErrorAndNotRetriedUntilTheNextShow) {
  const LoadFailureCase& c = GetParam();
  AdMobManager& service = SpawnReady();
  // Set after the service is ready, so the initial loads succeed and the reload below is the one
  // that fails.
  network().FailNextLoad("Network unreachable.");
  (service.*c.load)();
  Frame();
  EXPECT_TRUE(log.Contains(c.failedLine, LogLevel::Error));
  // The ad held before the reload is gone as well, which takes the count from 3 to 2: a failed
  // reload leaves the format with nothing to show.
  EXPECT_EQ(network().liveAdCount(), 2);

  // Leaves plenty of time for a retry, which would show up as a second failed line or a second
  // loaded line.
  Simulate(3.0f);
  EXPECT_EQ(log.Count(c.failedLine), 1);
  EXPECT_EQ(log.Count(c.loadedLine), 1);  // only the one of the initialisation
  EXPECT_FALSE(network().showingAd());

  (service.*c.show)();  // finds nothing: asks again
  EXPECT_FALSE(network().showingAd());
  Frame();
  EXPECT_EQ(log.Count(c.loadedLine), 2);
  (service.*c.show)();
  EXPECT_TRUE(network().showingAd());
}

// The last argument turns the case name into the test's suffix, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdLoadFailureTest,
    ::testing::Values(LoadFailureCase{"Interstitial", &AdMobManager::LoadInterstitialAd,
                                      &AdMobManager::ShowInterstialAd,
                                      "Interstitial ad failed to load: Network unreachable.", "Interstitial ad loaded"},
                      LoadFailureCase{"Rewarded", &AdMobManager::LoadRewardedAd, &AdMobManager::ShowRewardedAd,
                                      "Rewarded ad failed to load:Network unreachable.", "Rewarded ad loaded."}),
    [](const ::testing::TestParamInfo<LoadFailureCase>& p) { return std::string(p.param.name); });

TEST_F(AdMobManagerTest, WithNoFillEveryFormatFailsOnceAndTheBannerFailureIsInformation) {
  // Has to be configured before the service is spawned, since its first loads go out within the
  // frames of SpawnReady. Despite that helper's name the service ends up holding no ad here.
  settings.fillRate = 0.0f;
  Reconfigure();
  AdMobManager& service = SpawnReady();
  Simulate(2.0f);
  EXPECT_TRUE(log.Contains("Banner ad failed to load: No fill.", LogLevel::Info));
  EXPECT_TRUE(log.Contains("Interstitial ad failed to load: No fill.", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load:No fill.", LogLevel::Error));
  // A count of one after two seconds shows that a load without fill isn't repeated on its own.
  EXPECT_EQ(log.Count("Interstitial ad failed to load: No fill."), 1);
  EXPECT_EQ(log.Count("Rewarded ad failed to load:No fill."), 1);
  EXPECT_FALSE(service.interstitialAd);
  EXPECT_FALSE(service.rewardedAd);
  EXPECT_TRUE(network().visibleBanners().empty());
  EXPECT_EQ(network().liveAdCount(), 0);
}

TEST_F(AdMobManagerTest, AFailedInterstitialShowIsLoggedAndNothingIsReloaded) {
  AdMobManager& service = SpawnReady();
  network().FailNextShow("The creative is broken.");
  service.ShowInterstialAd();
  Frame();
  EXPECT_TRUE(log.Contains("Interstitial ad failed to show: The creative is broken.", LogLevel::Info));
  Simulate(1.0f);
  // Still the line from initialisation: a failed show, unlike a close, doesn't send a new request.
  EXPECT_EQ(log.Count("Interstitial ad loaded"), 1);
  EXPECT_FALSE(network().showingAd());

  // The spent ad is freed by the next attempt, which asks for a fresh one.
  service.ShowInterstialAd();
  EXPECT_TRUE(log.Contains("Interstitial ad not ready"));
  Frame();
  EXPECT_EQ(log.Count("Interstitial ad loaded"), 2);
  EXPECT_EQ(network().liveAdCount(), 3);
}

TEST_F(AdMobManagerTest, AFailedRewardedShowIsIgnoredAndGrantsNothing) {
  AdMobManager& service = SpawnReady();
  PlayerPrefs::SetInt("Gold", 40);
  network().FailNextShow("The creative is broken.");
  // Clears the initialisation lines so that an empty log afterwards means the failed show wrote
  // nothing, where the interstitial logs its failure.
  log.Clear();
  service.ShowRewardedAd();
  Simulate(1.0f);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(network().showingAd());
  EXPECT_EQ(Gold(), 40);
  EXPECT_EQ(network().liveAdCount(), 3);  // the spent one waits for the next attempt

  service.ShowRewardedAd();
  EXPECT_TRUE(log.Contains("Rewarded ad not ready", LogLevel::Info));
  Frame();
  EXPECT_EQ(network().liveAdCount(), 3);
  EXPECT_TRUE(service.rewardedAd->CanShowAd());
}

TEST_F(AdMobManagerTest, ARewardedAdThatFailsToLoadGrantsNothing) {
  // The menu is there so that a grant would have somewhere to appear; without it the hidden pop-up
  // would prove nothing.
  Menu menu = SpawnMenu();
  PlayerPrefs::SetInt("Gold", 120);
  settings.fillRate = 0.0f;
  Reconfigure();
  AdMobManager& service = SpawnReady();
  service.ShowRewardedAd();
  EXPECT_TRUE(log.Contains("Rewarded ad not ready", LogLevel::Info));
  Simulate(2.0f);
  // One failure from initialisation and one from the request that the show attempt sent.
  EXPECT_EQ(log.Count("Rewarded ad failed to load:No fill."), 2);
  EXPECT_EQ(CountStartingWith(log, "User earned reward"), 0);
  EXPECT_EQ(Gold(), 120);
  EXPECT_FALSE(menu.thankYou->activeSelf());
}

// A reward as reported by the network and the log line expected for it.
struct RewardCase {
  double amount;     // as the network reports it
  const char* type;  // as the network reports it
  const char* line;
};

// These cases have no name, so the expected line identifies them; the quotes make a trailing space
// visible, as in the case with an empty type.
void PrintTo(const RewardCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class RewardGrantTest : public AdMobManagerTest, public ::testing::WithParamInterface<RewardCase> {};

// The grant is the menu's own amount, whatever the network reports; the report is still logged.
TEST_P(RewardGrantTest, GrantsExactlyTheRewardedCoinsThroughTheMenu) {
  const RewardCase& c = GetParam();
  // The reported reward is part of the network's settings, so it is set before the service loads
  // the ad that will carry it.
  settings.rewardAmount = c.amount;
  settings.rewardType = c.type;
  Reconfigure();
  Menu menu = SpawnMenu();
  PlayerPrefs::SetInt("Gold", 120);
  AdMobManager& service = SpawnReady();

  service.ShowRewardedAd();
  WatchToTheEnd();
  EXPECT_TRUE(log.Contains(c.line, LogLevel::Info));
  EXPECT_EQ(CountStartingWith(log, "User earned reward: "), 1);
  // 120 saved plus the fixed grant of 500; the reported amount, even a negative one, doesn't enter
  // the sum.
  EXPECT_EQ(Gold(), 620);
  EXPECT_EQ(menu.coinInfo->text, "620");
  EXPECT_TRUE(menu.thankYou->activeSelf());
}

// The amounts pin down where the log changes notation: 0.0001 stays plain while 0.00001 becomes
// 1E-05, and a whole number of 15 digits stays plain while 1e15, with 16, becomes 1E+15. The
// exponent has a sign and two digits, and an empty type leaves the space before it.
INSTANTIATE_TEST_SUITE_P(NetworkReports, RewardGrantTest,
                         ::testing::Values(RewardCase{10.0, "coins", "User earned reward: 10 coins"},
                                           RewardCase{2.5, "gems", "User earned reward: 2.5 gems"},
                                           RewardCase{0.0, "", "User earned reward: 0 "},
                                           RewardCase{-3.0, "debt", "User earned reward: -3 debt"},
                                           RewardCase{123456.789, "coins", "User earned reward: 123456.789 coins"},
                                           RewardCase{0.0001, "coins", "User earned reward: 0.0001 coins"},
                                           RewardCase{0.00001, "coins", "User earned reward: 1E-05 coins"},
                                           RewardCase{1e15, "coins", "User earned reward: 1E+15 coins"},
                                           RewardCase{123456789012345.0, "coins",
                                                      "User earned reward: 123456789012345 coins"},
                                           RewardCase{0.1, "coins", "User earned reward: 0.1 coins"}));

TEST_F(AdMobManagerTest, EveryWatchedRewardGrantsOnce) {
  Menu menu = SpawnMenu();
  PlayerPrefs::SetInt("Gold", 0);
  AdMobManager& service = SpawnReady();
  for (int watched = 1; watched <= 3; ++watched) {
    service.ShowRewardedAd();
    // Its two closing frames deliver the close and then the next ad, so the next round finds one
    // ready. The balance goes 500, 1000, 1500.
    WatchToTheEnd();
    EXPECT_EQ(Gold(), watched * game::kRewardedAdCoins);
    EXPECT_EQ(menu.coinInfo->text, std::to_string(Gold()));
  }
}

// An earned reward is the player's even where no menu can count it.
TEST_F(AdMobManagerTest, ARewardWithNoMenuToCountItStillReachesTheSavedBalance) {
  struct Case {
    const char* name;
    bool rewardsObject;  // an object named "Rewards" with the component
    bool menuAlive;      // its menu still exists
  };
  const Case cases[] = {{"no Rewards object", false, false}, {"the menu is gone", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The service outlives the scene, so the second case runs on the one spawned in the first. The
    // fixture's scene pointer must be renewed here because SpawnMenu builds into it.
    engine->sceneManager().ResetToEmptyScene("test");
    scene = &engine->sceneManager().activeScene();
    if (c.rewardsObject) {
      Menu menu = SpawnMenu();
      // Removes just the menu's object; the "Rewards" object stays, now with a link to something
      // that no longer exists.
      if (!c.menuAlive) Object::Destroy(menu.menu->gameObject());
      Frame();
    }
    PlayerPrefs::SetInt("Gold", 120);
    if (!AdMobManager::Instance) SpawnReady();
    AdMobManager::Instance->ShowRewardedAd();
    ASSERT_TRUE(network().showingAd());
    WatchToTheEnd();
    EXPECT_EQ(Gold(), 620);
    Frames(2);  // the next rewarded ad
  }
}

TEST_F(AdMobManagerTest, RewardsGiveRewardFromAdGrantsThroughTheMenuOrStraightIntoTheBalance) {
  Menu menu = SpawnMenu();
  PlayerPrefs::SetInt("Gold", 10);
  game::Rewards& rewards = *menu.rewards->GetComponent<game::Rewards>();
  rewards.GiveRewardFromAd();
  EXPECT_EQ(Gold(), 510);
  EXPECT_EQ(menu.coinInfo->text, "510");
  // Rewards sits on an object of its own, so the reference taken above stays usable after the menu
  // is destroyed. The second grant goes straight to the saved balance: 510 + 500 = 1010.
  Object::Destroy(menu.menu->gameObject());
  Frame();
  rewards.GiveRewardFromAd();
  EXPECT_EQ(Gold(), 1010);
}

TEST_F(AdMobManagerTest, ABalanceAtTheTopOfTheRangeStaysThereInsteadOfWrapping) {
  // Adding 500 would pass the largest 32-bit signed value by 453, so the sum has to be capped at
  // 2147483647.
  PlayerPrefs::SetInt("Gold", 2147483600);
  game::AddRewardedCoinsToSavedGold();
  EXPECT_EQ(Gold(), 2147483647);
}

// Notifications that arrive after the service's object is gone are dropped, and what they carry
// is freed.
TEST_F(AdMobManagerTest, NotificationsAfterTheServiceIsGoneAreIgnored) {
  AdMobManager& early = Spawn();
  Frame();  // initialisation asked for
  Object::Destroy(early.gameObject());
  // More frames than a living service needs to become ready, so late answers have had their chance
  // to arrive.
  Frames(4);
  EXPECT_FALSE(log.Contains("Admob SDK Initilized"));
  EXPECT_EQ(network().liveAdCount(), 0);
  EXPECT_TRUE(network().visibleBanners().empty());

  AdMobManager& service = SpawnReady();
  // Leaves a load unanswered and an ad on screen at the moment of destruction, so both kinds of
  // late notification are covered along with the banner.
  service.LoadInterstitialAd();
  service.ShowRewardedAd();
  ASSERT_TRUE(network().showingAd());
  log.Clear();
  Object::Destroy(service.gameObject());
  Frames(3);
  EXPECT_TRUE(log.lines().empty());
  // Counts the ad that was on screen, the banner and the interstitial whose answer came too late;
  // none may stay behind.
  EXPECT_EQ(network().liveAdCount(), 0);
  EXPECT_FALSE(network().showingAd());
  EXPECT_TRUE(network().visibleBanners().empty());
}

}  // namespace
}  // namespace ll::test
