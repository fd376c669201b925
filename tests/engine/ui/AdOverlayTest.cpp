/*
 * Drives the ad overlay end to end: ads come from the local network, time is simulated, and
 * presses go in as pointer events. The Show helpers load an ad, wait out the latency and, for
 * full-screen ads, show it and step a frame so the overlay has built its elements. The tests then
 * find those elements by name, tap where they really are on screen, and compare the network's
 * state with counters raised by the ad callbacks. The later tests resize the window under ads
 * already showing and check that their rects follow the play area.
 */
#include "engine/ui/AdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/RewardedAd.h"
#include "engine/ui/AdCreativeLayout.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/AdTestUnits.h"
#include "tests/engine/ui/UIFixture.h"

namespace ll::test {
namespace {

using namespace ll::ads;

// The game's own canvas (UIFixture's, 1080×1920 on a screen of that size) with the ad network
// beside it; ads load in 0.1 s and count down for 1 s.
class AdOverlayTest : public UIFixture {
 protected:
  // The helpers simulate twice this, 0.2 s, so a load has surely ended when they look at its
  // result.
  static constexpr float kLatency = 0.1f;    // s
  // Exactly one second, so the countdown and the reward promise both read 1 right after the ad is
  // shown.
  static constexpr float kCountdown = 1.0f;  // s

  // The settings go in before a test body loads its first ad, so the ads of each test run on the
  // short times.
  AdOverlayTest() {
    LocalAdNetworkSettings settings;
    settings.latencySeconds = kLatency;
    settings.creativeSeconds = kCountdown;
    network().Configure(settings);
  }

  LocalAdNetwork& network() { return LocalAdNetwork::Current(); }

  // Notifications of the full-screen ad, counted.
  struct Seen {
    int closed = 0;
    int rewards = 0;
  };

  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
  // reports its own failures.
  void ShowInterstitial() {
    InterstitialAd::Load(kInterstitialUnit, AdRequest{},
                         [this](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError>) { interstitial = ad; });
    Simulate(kLatency * 2.0f);
    ASSERT_TRUE(interstitial);
    // The callback is hooked up before Show, so no closing can go by uncounted.
    interstitial->OnAdFullScreenContentClosed = [this] { ++seen.closed; };
    interstitial->Show();
    Frame();
    ASSERT_TRUE(network().showingAd());
  }

  void ShowRewarded() {
    RewardedAd::Load(kRewardedUnit, AdRequest{},
                     [this](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError>) { rewarded = ad; });
    Simulate(kLatency * 2.0f);
    ASSERT_TRUE(rewarded);
    rewarded->OnAdFullScreenContentClosed = [this] { ++seen.closed; };
    // The reward has its own callback, given to Show, so the tests can tell being paid from being
    // closed.
    rewarded->Show([this](const Reward&) { ++seen.rewards; });
    Frame();
    ASSERT_TRUE(network().showingAd());
  }

  // A banner has no separate show step here: once its load is through, it counts as visible.
  void ShowBanner(AdPosition position = AdPosition::Bottom) {
    banner = std::make_unique<BannerView>(kBannerUnit, AdSize::Banner, position);
    banner->LoadAd(AdRequest{});
    Simulate(kLatency * 2.0f);
    ASSERT_EQ(network().visibleBanners().size(), 1u);
  }

  // A finger that lands and lifts at one point, a frame each.
  void Tap(Vector2 at) {
    Down(0, at);
    Up(0, at);
  }

  // Where the named overlay element is on screen; an empty rect when none is shown.
  static Rect Shown(const char* name) {
    GameObject* object = GameObject::Find(name);
    RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->screenRect() : Rect{};
  }
  // The overlay removes what it does not show, so merely finding the object by name is the test
  // for being shown.
  static bool IsShown(const char* name) { return GameObject::Find(name) != nullptr; }
  // Empty when there is no countdown element. An element that exists must carry a Text, as its
  // component is used unchecked.
  static std::string CountdownText() {
    GameObject* object = GameObject::Find(AdOverlay::kCountdownName);
    return object ? object->GetComponent<Text>()->text : "";
  }

  // Filled by the load callbacks. They stay null when a load fails, which the helpers' ASSERT_TRUE
  // catches before the pointer is used.
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewarded;
  std::unique_ptr<BannerView> banner;
  // Starts at zero for every test, since GoogleTest builds a new fixture object for each.
  Seen seen;
};

TEST_F(AdOverlayTest, TheCloseButtonClosesTheAdOnlyOnceItsCountdownIsOver) {
  ShowInterstitial();
  ASSERT_TRUE(IsShown(AdOverlay::kCloseButtonName));
  EXPECT_EQ(CountdownText(), "1");
  // Taken once and used again after the countdown, so the button must also stay where it is when
  // its text turns from "1" to "X".
  const Vector2 close = Shown(AdOverlay::kCloseButtonName).center();
  Tap(close);
  EXPECT_TRUE(network().showingAd()) << "a press during the countdown closes nothing";
  // The frames spent since Show come on top of this second, so the countdown is over without
  // relying on an exact frame count.
  Simulate(kCountdown);
  EXPECT_EQ(CountdownText(), "X");
  EXPECT_TRUE(network().showingAd()) << "the end of the countdown alone closes nothing";

  Tap(close);
  // The press closes the ad; the extra frame gives the overlay time to notice and remove its
  // canvas.
  Frame();
  EXPECT_FALSE(network().showingAd());
  EXPECT_EQ(seen.closed, 1);
  EXPECT_FALSE(IsShown(AdOverlay::kFullScreenName));
  EXPECT_FALSE(IsShown(AdOverlay::kCanvasName)) << "with nothing left to show the overlay is taken down";
}

TEST_F(AdOverlayTest, NoPressReachesTheGameWhileAFullScreenAdShows) {
  struct Case {
    const char* name;
    Vector2 at;
  };
  // Computed from the layout, as the game's buttons are placed before an ad is up whose close
  // button could be asked for its rect.
  const Rect close = adlayout::CloseButtonRect(1080.0f, 1920.0f);
  const Case cases[] = {
      {"Middle", {540.0f, 960.0f}},
      {"UnderTheCloseButton", close.center()},
      {"LowerLeftCorner", {30.0f, 30.0f}},
      {"UnderThePlayNowButton", {540.0f, 250.0f}},
  };
  // Each button counts into its own slot, so a failure names the spot where a press leaked
  // through.
  int clicks[std::size(cases)] = {};
  for (std::size_t i = 0; i < std::size(cases); ++i) ButtonAt(cases[i].name, cases[i].at, {60, 60}, clicks[i]);
  ShowInterstitial();
  // While the countdown runs even the close button's point can be tapped, as the ad ignores that
  // press.
  for (const Case& c : cases) Tap(c.at);
  Simulate(kCountdown);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    if (i != 1) Tap(cases[i].at);  // the close button's own point would close the ad
  }
  ASSERT_TRUE(network().showingAd());
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(clicks[i], 0) << cases[i].name;

  // A finger that came down on the ad stays the ad's until it lifts, even once the ad is gone.
  Down(1, cases[0].at);
  ASSERT_TRUE(network().CloseShowingAd());
  Frames(2);
  Up(1, cases[0].at);
  EXPECT_EQ(clicks[0], 0);

  // Now that each button gets exactly one click, the zeros above are shown to come from the ad and
  // not from buttons that could never be hit.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Tap(cases[i].at);
    EXPECT_EQ(clicks[i], 1) << cases[i].name << " once the ad is gone";
  }
}

TEST_F(AdOverlayTest, TheRewardedAdPromisesItsRewardThenPaysItExactlyOnce) {
  ShowRewarded();
  GameObject* promise = GameObject::Find(AdOverlay::kRewardName);
  ASSERT_TRUE(promise);
  EXPECT_EQ(promise->GetComponent<Text>()->text, "Reward in 1 s");
  const Vector2 close = Shown(AdOverlay::kCloseButtonName).center();
  Tap(close);
  EXPECT_EQ(seen.rewards, 0) << "no reward before the countdown is over";

  // The reward is paid by the countdown running out, with no press needed; the ad is closed only
  // afterwards.
  Simulate(kCountdown);
  EXPECT_EQ(seen.rewards, 1);
  EXPECT_FALSE(IsShown(AdOverlay::kRewardName)) << "the promise goes once it is kept";
  // One press is enough to close. The others land where the ad was and must raise neither the
  // reward nor the closed count.
  for (int press = 0; press < 3; ++press) Tap(close);
  Frames(5);
  EXPECT_FALSE(network().showingAd());
  EXPECT_EQ(seen.rewards, 1);
  EXPECT_EQ(seen.closed, 1);
}

TEST_F(AdOverlayTest, ABannerLetsPressesOnItsAreaThroughUnlessAFullScreenAdCoversIt) {
  ShowBanner();
  const Rect strip = Shown(AdOverlay::kBannerName);
  // Shown gives an empty rect for a missing banner, so a height above zero proves that the strip
  // exists before its centre is used.
  ASSERT_GT(strip.height, 0.0f);
  int clicks = 0;
  // On a 1080×1920 screen the canvas scale is 1, so the strip's centre in screen px can place a
  // button in reference px.
  ButtonAt("UnderTheBanner", strip.center(), {80, 40}, clicks);
  Tap(strip.center());
  EXPECT_EQ(clicks, 1);

  ShowInterstitial();
  EXPECT_TRUE(IsShown(AdOverlay::kBannerName)) << "the banner stays beneath the full-screen ad";
  Tap(strip.center());
  EXPECT_EQ(clicks, 1);
}

// The overlay looks again only when the network or the window changed; after quiet frames it
// must still follow each change the same frame.
TEST_F(AdOverlayTest, TheOverlayFollowsEveryChangeOfTheBannerAndTheWindowAfterQuietFrames) {
  ShowBanner(AdPosition::Bottom);
  // Enough idle frames for the overlay to settle, so the following change has to wake it again.
  Frames(30);
  const Rect bottom = Shown(AdOverlay::kBannerName);
  ASSERT_GT(bottom.height, 0.0f);

  banner->Hide();
  Frame();
  EXPECT_FALSE(IsShown(AdOverlay::kCanvasName)) << "nothing shows: the overlay is taken down";
  Frames(30);
  banner->Show();
  Frame();
  EXPECT_EQ(Shown(AdOverlay::kBannerName).height, bottom.height);

  Frames(30);
  // The play area becomes 1080 × 9/16 = 607.5 px wide and starts at x = 656.25, so a strip that
  // had not moved would be far off its centre.
  Screen::SetResolution(1920, 1080);
  Frame();
  const Rect wide = Shown(AdOverlay::kBannerName);
  const Rect area = PlayArea::Current().rect;
  EXPECT_NEAR(wide.center().x, area.center().x, 1.0f) << "the strip moves to the new play area";
  EXPECT_NE(wide.x, bottom.x);

  Frames(30);
  banner->Destroy();
  Frame();
  EXPECT_FALSE(IsShown(AdOverlay::kBannerName));
}

TEST_F(AdOverlayTest, TheFullScreenAdIsDrawnOverTheBannerAndEveryGameCanvas) {
  // A high sort order on the game's canvas: the overlay must come out on top of this as well, not
  // just of a canvas with the default order.
  canvas.sortOrder = 1000;
  ShowBanner();
  ShowInterstitial();
  std::vector<UIDrawItem> items;
  events().CollectDrawList(items);
  ASSERT_FALSE(items.empty());
  // Index of the first draw item with that name, or the item count when there is none. A smaller
  // index is drawn earlier and so lies beneath.
  auto position = [&items](const char* name) {
    return std::find_if(items.begin(), items.end(),
                        [name](const UIDrawItem& item) { return item.rect->gameObject().name() == name; }) -
           items.begin();
  };
  const std::ptrdiff_t found = static_cast<std::ptrdiff_t>(items.size());
  // The close button must be in the list. The strict comparisons below then prove the others
  // present too, as a missing one would have the largest index.
  ASSERT_LT(position(AdOverlay::kCloseButtonName), found);
  EXPECT_LT(position("Canvas"), position(AdOverlay::kBannerName));
  EXPECT_LT(position(AdOverlay::kBannerName), position(AdOverlay::kFullScreenName));
  EXPECT_LT(position(AdOverlay::kFullScreenName), position(AdOverlay::kCloseButtonName));
}

struct Window {
  int width;
  int height;
};

// Covers the 9:16 phone, landscape, square, shapes taller than the phone's, and a window of only
// 160×90 where rounding weighs most.
const Window kWindows[] = {{540, 960}, {960, 540}, {1920, 1080}, {1080, 2400}, {800, 800}, {540, 1600}, {160, 90}};

std::string Shape(const Window& w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

// Edges that touch count as inside, and each side may stick out by the slack.
bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 1e-2f;  // px of rounding
  return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
         inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// The overlay is a phone's screen laid over the play area: a banner at its foot across its
// width, no taller a share of it than on the portrait phone; the close button in its top-right
// corner; the full-screen creative's backdrop over the whole window, bars beside the area too.
TEST_F(AdOverlayTest, TheCreativesSitInThePlayAreaOfAnyWindow) {
  // Both ads are shown once and stay up through all the sizes, so the loop tests laying out again
  // and not a fresh start.
  ShowBanner();
  ShowInterstitial();
  Screen::SetResolution(540, 960);
  Frame();
  // The banner's share of the height on the 540×960 phone, which serves as the upper limit for
  // every window below.
  const float portraitShare = Shown(AdOverlay::kBannerName).height / 960.0f;
  for (const Window& window : kWindows) {
    SCOPED_TRACE(Shape(window));
    Screen::SetResolution(window.width, window.height);
    Frame();
    const Rect area = PlayArea::Current().rect;
    const Rect strip = Shown(AdOverlay::kBannerName);
    EXPECT_TRUE(Inside(strip, area));
    EXPECT_NEAR(strip.center().x, area.center().x, 1e-2f);
    EXPECT_NEAR(strip.yMin(), area.yMin(), 0.5f);
    EXPECT_GT(strip.width, area.width - 1.0f);
    EXPECT_LE(strip.height / area.height, portraitShare * (1.0f + 1e-3f));

    const Rect close = Shown(AdOverlay::kCloseButtonName);
    EXPECT_TRUE(Inside(close, area));
    EXPECT_GT(close.center().x, area.center().x);
    EXPECT_GT(close.center().y, area.center().y);
    // The margin goes by the area's shorter side: in a 1920×1080 window that is 607.5 px, not the
    // window's 1080.
    const float margin = std::min(area.width, area.height) * adlayout::AdLook::kCloseMarginShare;
    EXPECT_NEAR(area.xMax() - close.xMax(), margin, 1.0f);
    EXPECT_NEAR(area.yMax() - close.yMax(), margin, 1.0f);
    EXPECT_TRUE(events().Raycast(close.center()).button) << "the close button takes the pointers on it";

    const Rect backdrop = Shown("AdBackdrop");
    // The window is the inner rect here: the backdrop has to cover all of it and may reach beyond.
    EXPECT_TRUE(Inside({0.0f, 0.0f, static_cast<float>(window.width), static_cast<float>(window.height)}, backdrop));
  }
}

// In a phone's own window nothing moves: the ads are where the phone's layout puts them.
TEST_F(AdOverlayTest, APortraitWindowKeepsThePhonesPlacement) {
  ShowBanner(AdPosition::Top);
  ShowInterstitial();
  // Both windows are 9:16, so the play area is the whole window and the layout functions can be
  // given the window's size directly.
  for (const Window& window : {Window{540, 960}, Window{1080, 1920}}) {
    SCOPED_TRACE(Shape(window));
    Screen::SetResolution(window.width, window.height);
    Frame();
    const float w = static_cast<float>(window.width), h = static_cast<float>(window.height);
    const Rect strip = Shown(AdOverlay::kBannerName);
    const Rect phone = adlayout::BannerRect(AdSize::Banner, AdPosition::Top, w, h);
    EXPECT_NEAR(strip.x, phone.x, 1e-2f);
    EXPECT_NEAR(strip.y, phone.y, 1e-2f);
    EXPECT_NEAR(strip.width, phone.width, 1e-2f);
    EXPECT_NEAR(strip.height, phone.height, 1e-2f);
    const Rect close = Shown(AdOverlay::kCloseButtonName);
    const Rect phoneClose = adlayout::CloseButtonRect(w, h);
    EXPECT_NEAR(close.x, phoneClose.x, 1e-2f);
    EXPECT_NEAR(close.y, phoneClose.y, 1e-2f);
    EXPECT_NEAR(close.width, phoneClose.width, 1e-2f);
  }
}

}  // namespace
}  // namespace ll::test
