#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/InterstitialAd.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/RewardedAd.h"
#include "engine/prefs/MemoryStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMobManager.h"
#include "game/menu/MainMenu.h"
#include "game/prefabs/AdPrefabs.h"
#include "tests/engine/core/SceneFixture.h"

namespace ll::test {

// A live scene with the local ad network answering on the next frame and a creative that can be
// closed after half a second; the test spawns the ad service and, when it needs one, a menu.
class AdServiceFixture : public SceneFixture {
 protected:
  static constexpr float kCreativeSeconds = 0.5f;  // s

  AdServiceFixture() {
    settings.latencySeconds = 0.0f;
    settings.creativeSeconds = kCreativeSeconds;
    Reconfigure();
  }

  ads::LocalAdNetwork& network() { return ads::LocalAdNetwork::Current(); }
  void Reconfigure() { network().Configure(settings); }

  game::AdMobManager& Spawn() {
    Ref<GameObject> object = game::SpawnAdService(*scene);
    return *object->GetComponent<game::AdMobManager>();
  }
  // Start, then the SDK's initialisation, then the three loads, each a frame later.
  game::AdMobManager& SpawnReady() {
    game::AdMobManager& service = Spawn();
    Frames(3);
    return service;
  }

  // The player watches the creative to its end and closes it; the notifications arrive.
  void WatchToTheEnd() {
    Simulate(kCreativeSeconds + 0.05f);
    ASSERT_TRUE(network().CloseShowingAd());
    Frames(2);
  }

  // A main menu with its coin counter, thank-you pop-up and the "Rewards" link to it.
  struct Menu {
    Ref<game::MainMenu> menu;
    Ref<Text> coinInfo;
    Ref<GameObject> thankYou;
    Ref<GameObject> rewards;
    Ref<RectTransform> canvas;
  };
  Menu SpawnMenu() {
    Menu m;
    GameObject& canvas = scene->CreateGameObject("Canvas");
    m.canvas = canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& counter = scene->CreateGameObject("CoinInfo", &canvas.transform());
    counter.AddComponent<RectTransform>();
    m.coinInfo = counter.AddComponent<Text>();
    m.thankYou = game::SpawnThankYouPopup(*m.canvas);
    GameObject& menuObject = scene->CreateGameObject("MainMenu");
    auto& menu = menuObject.AddComponent<game::MainMenu>();
    menu.coinInfo = m.coinInfo;
    menu.popupTyForWatchingAd = m.thankYou;
    m.menu = menu;
    m.rewards = game::SpawnRewards(*scene, m.menu);
    Frame();  // the menu starts
    return m;
  }

  int Gold() { return PlayerPrefs::GetInt("Gold"); }

  ads::LocalAdNetworkSettings settings;
};

}  // namespace ll::test
