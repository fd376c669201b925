/*
 * Builds the objects behind the coins-for-a-video offer: the ad service, the offer and thank-you
 * pop-ups, and the link from a reward to the menu. Both pop-ups are made the same way: a backdrop
 * with a centred panel, the pop-up's component on the backdrop, then texts, coin and buttons on
 * the panel. The component has to exist before the buttons, because they are bound to its methods.
 * Each pop-up is returned as its backdrop, so switching that one object shows or hides everything
 * in it.
 */
#include "game/prefabs/AdPrefabs.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControllers.h"
#include "game/ads/AdMobManager.h"
#include "game/ads/MoreCoinsPopup.h"
#include "game/ads/RewardedCoins.h"
#include "game/ads/Rewards.h"
#include "game/ads/TyRewardedAdPopup.h"
#include "game/prefabs/InterfaceKit.h"

namespace ll::game {
namespace {

// The rewarded-coin pop-ups' look, the race interface's colours and shapes, in reference px of
// the 1080×1920 portrait canvas.
struct AdPopupStyle : InterfacePalette {
  static constexpr Vector2 kPanelSize{860.0f, 820.0f};
  static constexpr Vector2 kButtonSize{520.0f, 150.0f};
  static constexpr Vector2 kCloseSize{110.0f, 110.0f};
  static constexpr Vector2 kCoinSize{220.0f, 220.0f};
  static constexpr float kCornerRadius = 48.0f;
  static constexpr int kTitleFont = 80;
  static constexpr int kMessageFont = 60;
  static constexpr int kCaptionFont = 56;
};

using S = AdPopupStyle;

// Fixes the caption size for both pop-ups and passes the rest on. The handler is a method without
// arguments on `target`, here the component on the pop-up's own backdrop.
template <class Target>
Button& AddButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                  Color face, const std::string& caption, Target& target, void (Target::*handler)()) {
  return AddPillButton(parent, name, anchor, position, size, face, caption, S::kCaptionFont, target, handler);
}

// A dim backdrop over the whole menu, which keeps fingers off the menu behind it, and the panel
// in its centre. The backdrop is the pop-up's own object.
RectTransform& AddPopup(RectTransform& parent, const std::string& name) {
  return AddDimmedPanel(parent.transform(), name, S::kPanelSize, S::kBackdrop, S::kWindow, S::kCornerRadius);
}

// The coin hangs from the panel's top edge and fills the gap between the texts: with its centre
// 290 px down and 220 px of height it covers 180 to 400 px. The title ends at 155 px and the
// middle text starts at 400 px, so a larger coin or panel change means moving these too.
RectTransform& AddCoin(Transform& panel) {
  RectTransform& coin = AddElement(panel, "CoinIcon", {0.5f, 1.0f}, {0.0f, -290.0f}, S::kCoinSize);
  AddImage(coin, ImageShape::Icon, {}, Icon::Coin).raycastTarget = false;
  return coin;
}

// The offer and the thanks both take their number from here, so the amount promised and the amount
// announced cannot differ.
std::string CoinsText() { return std::to_string(kRewardedAdCoins); }

}  // namespace

Ref<GameObject> SpawnAdService(Scene& scene) {
  GameObject& service = scene.CreateGameObject("AdMobManager");
  service.AddComponent<AdMobManager>();
  return service;
}

Ref<GameObject> SpawnMoreCoinsPopup(RectTransform& parent) {
  Scene::BuildScope build(parent.gameObject().scene());
  RectTransform& panel = AddPopup(parent, "MoreCoinsPopup");
  // AddPopup hands back the inner panel; one step up is the backdrop, which is the object to carry
  // the component and to be switched.
  GameObject& popup = panel.transform().parent()->gameObject();
  auto& offer = popup.AddComponent<MoreCoinsPopup>();
  Transform& p = panel.transform();
  AddText(AddElement(p, "Title", {0.5f, 1.0f}, {0.0f, -100.0f}, {780.0f, 110.0f}), "MORE COINS", S::kTitleFont,
          S::kGold);
  AddCoin(p);
  AddText(AddElement(p, "Offer", {0.5f, 0.5f}, {0.0f, -70.0f}, {780.0f, 160.0f}),
          "Watch a video for " + CoinsText() + " coins?", S::kMessageFont);
  AddButton(p, "WatchAdButton", {0.5f, 0.0f}, {0.0f, 140.0f}, S::kButtonSize, S::kGreen, "WATCH", offer,
            &MoreCoinsPopup::ShowRewardedAd);
  // Centred 40 px in from the panel's top right corner and 110 px across, so the button sticks out
  // 15 px past both edges. Being square, it comes out as a circle.
  AddButton(p, "MoreCoinsCloseButton", {1.0f, 1.0f}, {-40.0f, -40.0f}, S::kCloseSize, S::kRed, "X", offer,
            &MoreCoinsPopup::CloseButton);
  popup.SetActive(false);
  return popup;
}

Ref<GameObject> SpawnThankYouPopup(RectTransform& parent) {
  Scene::BuildScope build(parent.gameObject().scene());
  RectTransform& panel = AddPopup(parent, "ThankYouPopup");
  GameObject& popup = panel.transform().parent()->gameObject();
  // This pop-up gets the shared window controller and motions, as AddWindow does; the more-coins
  // pop-up is built without them. They go on the backdrop, next to the component that closes it.
  UIControllers::Attach(popup, UIControllers::Window(), UIControllers::WindowMotions());
  auto& thanks = popup.AddComponent<TyRewardedAdPopup>();
  Transform& p = panel.transform();
  AddText(AddElement(p, "Title", {0.5f, 1.0f}, {0.0f, -100.0f}, {780.0f, 110.0f}), "Thank you!", S::kTitleFont,
          S::kGold);
  AddCoin(p);
  AddText(AddElement(p, "Granted", {0.5f, 0.5f}, {0.0f, -70.0f}, {780.0f, 160.0f}), "+" + CoinsText() + " coins",
          S::kMessageFont, S::kGold);
  AddButton(p, "ThankYouCloseButton", {0.5f, 0.0f}, {0.0f, 140.0f}, S::kButtonSize, S::kGreen, "OK", thanks,
            &TyRewardedAdPopup::ClosePopup);
  popup.SetActive(false);
  return popup;
}

// Makes only the link to the menu. The ad service and the pop-ups come from the other functions
// and have to be spawned separately.
Ref<GameObject> SpawnRewards(Scene& scene, Ref<MainMenu> menu) {
  GameObject& object = scene.CreateGameObject("Rewards");
  object.AddComponent<Rewards>().menumanager = menu;
  return object;
}

}  // namespace ll::game
