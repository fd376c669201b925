/*
 * Plays through the offer of coins for watching a rewarded ad, from the hidden pop-up to the
 * button press and its effect on the balance. The cases store a starting balance and build the
 * menu, start the ad service where they need one, then open the offer and press buttons by name.
 * Results are read from the stored gold, the menu's coin text, the active flags of both pop-ups,
 * the log and the ad network.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/ads/MoreCoinsPopup.h"
#include "game/ads/RewardedCoins.h"
#include "game/ads/Rewards.h"
#include "game/ads/TyRewardedAdPopup.h"
#include "tests/game/ads/AdServiceFixture.h"

namespace ll::test {
namespace {

// The main menu's rewarded-coin pop-ups, pressed as the player would.
class RewardedCoinPopupsTest : public AdServiceFixture {
 protected:
  // The gold is stored before the menu is spawned, so the menu starts with that balance. The offer
  // needs the menu's canvas, so it comes after the menu and is then handed to it.
  void SetUpMenu(int gold) {
    PlayerPrefs::SetInt("Gold", gold);
    menu = SpawnMenu();
    moreCoins = game::SpawnMoreCoinsPopup(*menu.canvas);
    menu.menu->popupMoreCoins = moreCoins;
  }
  void OpenMoreCoins() {
    menu.menu->ShowPopupMorecoins();
    ASSERT_TRUE(moreCoins->activeSelf());
  }

  Menu menu;
  Ref<GameObject> moreCoins;
};

TEST_F(RewardedCoinPopupsTest, ThePopupsWaitSwitchedOffAndCarryTheirComponents) {
  SetUpMenu(0);
  EXPECT_FALSE(moreCoins->activeSelf());
  EXPECT_FALSE(menu.thankYou->activeSelf());
  EXPECT_TRUE(moreCoins->GetComponent<game::MoreCoinsPopup>());
  EXPECT_TRUE(menu.thankYou->GetComponent<game::TyRewardedAdPopup>());
  EXPECT_FALSE(UIEventSystem::PressButton("WatchAdButton"));  // nothing to press while hidden
  ASSERT_TRUE(GameObject::Find("Rewards"));
  EXPECT_EQ(GameObject::Find("Rewards")->GetComponent<game::Rewards>()->menumanager.get(), menu.menu.get());
  // The offer names the coins the reward grants.
  bool offerNamesTheCoins = false;
  // The pop-up is still switched off here, so the search has to include inactive children.
  for (Text* text : moreCoins->GetComponentsInChildren<Text>(true)) {
    offerNamesTheCoins |= text->text.find(std::to_string(game::kRewardedAdCoins)) != std::string::npos;
  }
  EXPECT_TRUE(offerNamesTheCoins);
}

TEST_F(RewardedCoinPopupsTest, WatchingWhenNoAdIsReadyClosesThePopupAndGrantsNothing) {
  SetUpMenu(120);
  // A fill rate of zero leaves ad requests without an ad. It is applied before the service starts,
  // so no earlier load can succeed.
  settings.fillRate = 0.0f;
  Reconfigure();
  SpawnReady();
  OpenMoreCoins();
  ASSERT_TRUE(UIEventSystem::PressButton("WatchAdButton"));
  EXPECT_FALSE(moreCoins->activeSelf());
  EXPECT_TRUE(log.Contains("Rewarded ad not ready", LogLevel::Info));
  EXPECT_FALSE(network().showingAd());
  Simulate(2.0f);
  EXPECT_EQ(Gold(), 120);
  EXPECT_EQ(menu.coinInfo->text, "120");
  EXPECT_FALSE(menu.thankYou->activeSelf());
}

TEST_F(RewardedCoinPopupsTest, ClosingGrantsNothingAndAsksForNoAd) {
  SetUpMenu(120);
  SpawnReady();
  OpenMoreCoins();
  // Starting the service writes to the log too; clearing it here limits the later check to what
  // closing causes.
  log.Clear();
  ASSERT_TRUE(UIEventSystem::PressButton("MoreCoinsCloseButton"));
  EXPECT_FALSE(moreCoins->activeSelf());
  Simulate(2.0f);
  EXPECT_TRUE(log.lines().empty());  // no show, no request
  EXPECT_FALSE(network().showingAd());
  // The loaded ad has not been used up and can still be shown.
  EXPECT_TRUE(game::AdMobManager::Instance->rewardedAd->CanShowAd());
  EXPECT_EQ(Gold(), 120);
}

TEST_F(RewardedCoinPopupsTest, WatchingAReadyAdClosesThePopupAndTheRewardThanksThePlayer) {
  SetUpMenu(120);
  SpawnReady();
  OpenMoreCoins();
  ASSERT_TRUE(UIEventSystem::PressButton("WatchAdButton"));
  EXPECT_FALSE(moreCoins->activeSelf());
  ASSERT_TRUE(network().showingAd());
  EXPECT_EQ(network().showingAd()->format, ads::AdFormat::Rewarded);
  EXPECT_EQ(Gold(), 120);  // nothing before the ad has run

  WatchToTheEnd();
  // The starting 120 plus a reward of 500.
  EXPECT_EQ(Gold(), 620);
  EXPECT_EQ(menu.coinInfo->text, "620");
  ASSERT_TRUE(menu.thankYou->activeSelf());
  ASSERT_TRUE(UIEventSystem::PressButton("ThankYouCloseButton"));
  EXPECT_FALSE(menu.thankYou->activeSelf());
  EXPECT_EQ(Gold(), 620);
}

// SpawnReady is left out, so the press finds no service to ask.
TEST_F(RewardedCoinPopupsTest, WatchingWithNoAdServiceStillClosesThePopup) {
  SetUpMenu(120);
  OpenMoreCoins();
  ASSERT_TRUE(UIEventSystem::PressButton("WatchAdButton"));
  EXPECT_FALSE(moreCoins->activeSelf());
  EXPECT_EQ(log.Count("More-coins pop-up: no ad service is running; no rewarded ad can show"), 1);
  Simulate(1.0f);
  EXPECT_EQ(Gold(), 120);
}

}  // namespace
}  // namespace ll::test
