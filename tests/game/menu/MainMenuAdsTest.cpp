#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/ads/Rewards.h"
#include "tests/game/menu/MenuFixture.h"

namespace ll::test {
namespace {

class MainMenuAdsTest : public MenuFixture {};

TEST_F(MainMenuAdsTest, MoreCoinsOpensThePopUpAndClosingItGrantsNothing) {
  OpenMenuAndDrawRoster();
  ASSERT_TRUE(menu->popupMoreCoins);
  EXPECT_FALSE(Shown(menu->popupMoreCoins));
  Click().Stop();
  ASSERT_TRUE(UIEventSystem::PressButton("MoreCoinsButton"));
  EXPECT_TRUE(Shown(menu->popupMoreCoins));
  EXPECT_FALSE(Click().isPlaying());  // the offer opens without a click
  ASSERT_TRUE(UIEventSystem::PressButton("MoreCoinsCloseButton"));
  Frame();
  EXPECT_FALSE(Shown(menu->popupMoreCoins));
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
}

// The reward of a watched ad reaches the menu through the object named "Rewards": the counter
// shows the new balance and the thank-you pop-up says so.
TEST_F(MainMenuAdsTest, ARewardThroughTheRewardsObjectRaisesTheCounterAndSaysThankYou) {
  PlayerPrefs::SetInt("Gold", 120);
  OpenMenuAndDrawRoster();
  GameObject* object = GameObject::Find("Rewards");
  ASSERT_NE(object, nullptr);
  game::Rewards* rewards = object->GetComponent<game::Rewards>();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->menumanager.get(), menu);
  ASSERT_FALSE(Shown(menu->popupTyForWatchingAd));
  rewards->GiveRewardFromAd();
  EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 620);
  EXPECT_EQ(CoinCounter(), "620");
  EXPECT_TRUE(Shown(menu->popupTyForWatchingAd));
}

}  // namespace
}  // namespace ll::test
