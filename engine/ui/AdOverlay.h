#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/RectTransform.h"

namespace ll {

class Button;
class Canvas;
class GameObject;
class Text;
class Transform;

// What the local ad network shows, as interface elements on a canvas above every other one
// (Canvas::kOverlaySortOrder) in the persistent scene, the way a phone's ad SDK lays its views
// over the game: put up while the network shows anything and taken down when it shows nothing.
//
// Banners are strips at their edge of the play area that let every pointer through to the game.
// A full-screen ad covers the whole window with its creative and takes every pointer off the game
// behind it, which goes on running; its corner counts down and then turns into the close button
// ("AdCloseButton"), and a rewarded ad promises its reward until the countdown is over. Pointers
// reach the close button through UIEventSystem like those of any other button.
class AdOverlay final : public EngineSystem {
 public:
  static constexpr const char* kCanvasName = "AdOverlay";
  static constexpr const char* kFullScreenName = "AdFullScreen";
  static constexpr const char* kBannerName = "AdBanner";
  static constexpr const char* kCloseButtonName = "AdCloseButton";
  static constexpr const char* kCountdownName = "AdCountdown";
  static constexpr const char* kRewardName = "AdReward";

  // Before UIEventSystem (-900), so pointers meet the overlay as the last frame left the network.
  int order() const override { return -950; }
  void BeginFrame() override { Sync(); }
  // After the game's updates, so a full-screen ad shown this frame is drawn this frame.
  void Advance(float) override { Sync(); }

 private:
  // The canvas's play area and the whole window, in the canvas's reference px (the window relative
  // to the play area's lower-left corner). The elements are laid out for one of these.
  struct Frame {
    Vector2 area;
    Vector2 windowCorner;  // lower-left
    Vector2 windowSize;
    float pixel = 1.0f;  // reference px per screen px
    friend bool operator==(const Frame&, const Frame&) = default;
  };

  // What the overlay last matched itself to.
  struct Seen {
    const ads::LocalAdNetwork* network = nullptr;
    unsigned long long screenVersion = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  // Owned by the overlay, so the network stops telling it once the overlay is gone, whichever of
  // the two the engine destroys first.
  struct NetworkListener final : ads::AdShowListener {
    void OnShownChanged() override { changed = true; }
    bool changed = false;  // since the overlay last matched itself to the network
  };

  void Sync();
  Canvas& PutUp();
  void TakeDown();
  Frame CurrentFrame(const Canvas& canvas) const;
  void ShowBanners(const std::vector<ads::VisibleBanner>& banners);
  void ShowFullScreen(const std::optional<ads::ShowingAd>& ad);
  void BuildFullScreen(const ads::ShowingAd& ad, Transform& parent);
  void BuildBanner(const ads::VisibleBanner& banner, Transform& parent);
  void BuildCloseButton(Transform& parent);
  void ShowCountdown(const ads::ShowingAd& ad);

  Ref<GameObject> canvas_;
  Ref<GameObject> bannerLayer_;      // under the full-screen layer, whatever comes first
  Ref<GameObject> fullScreenLayer_;  // its one child is the showing ad's creative
  Ref<GameObject> fullScreen_;
  Ref<Button> closeButton_;
  Ref<Text> countdown_;
  Ref<Text> reward_;
  std::vector<Ref<GameObject>> bannerObjects_;
  std::vector<ads::VisibleBanner> banners_;  // what bannerObjects_ show
  ads::AdId shownAd_ = 0;
  Frame frame_;
  Seen seen_;
  std::shared_ptr<NetworkListener> listener_ = std::make_shared<NetworkListener>();
  bool wantsCanvas_ = false;  // the network showed something when last asked
};

}  // namespace ll
