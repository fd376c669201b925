#pragma once
#include "engine/core/Scene.h"

namespace ll {
class RectTransform;
}

namespace ll::game {

class MainMenu;

// The ad service's object ("AdMobManager"). Put one in every scene a run may start with: the
// first one lives on across loads, and the copy a later scene brings removes itself.
Ref<GameObject> SpawnAdService(Scene& scene);

// The more-coins pop-up ("MoreCoinsPopup"), switched off until the menu shows it: a coin, the
// offer, "WatchAdButton" (shows a rewarded ad and closes) and "MoreCoinsCloseButton".
Ref<GameObject> SpawnMoreCoinsPopup(RectTransform& parent);

// The thank-you pop-up ("ThankYouPopup"), switched off until a reward arrives; it grows in on
// "In". "ThankYouCloseButton" closes it.
Ref<GameObject> SpawnThankYouPopup(RectTransform& parent);

// The object named "Rewards" that links a watched rewarded ad to `menu`.
Ref<GameObject> SpawnRewards(Scene& scene, Ref<MainMenu> menu);

}  // namespace ll::game
