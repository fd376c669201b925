/*
 * Mirrors the state of the local ad network as interface objects: banners in one layer, a
 * full-screen ad in another, both under one canvas that exists while there is something to show.
 * Sync is the entry point; it compares the network, the window and its own last state, and returns
 * early when nothing moved. Otherwise it puts up or takes down the canvas, measures the frame and
 * hands the data to ShowBanners and ShowFullScreen, which rebuild what differs. The Build
 * functions read frame_, so it must be current before they run.
 */
#include "engine/ui/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/AdCreativeLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace ll {
namespace {

using adlayout::AdLook;

// All objects of the overlay are created in this scene and not in the active one.
Scene& OverlayScene() { return Engine::Current().sceneManager().persistentScene(); }

// An element at `at`, reference px from its parent's lower-left corner.
RectTransform& AddPart(Transform& parent, const std::string& name, const Rect& at) {
  // Goes under `parent` after the children it already has, so the order of calls in the Build
  // functions is the order of siblings.
  GameObject& object = OverlayScene().CreateGameObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.Place({0.0f, 0.0f}, at.min(), at.size(), {0.0f, 0.0f});
  return rect;
}

// Only the backdrop and the close button catch pointers; every other part lets them through to
// those.
Image& AddShape(Transform& parent, const std::string& name, const Rect& at, ImageShape shape, Color color) {
  auto& image = AddPart(parent, name, at).gameObject().AddComponent<Image>();
  image.shape = shape;
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// A face with ends or corners rounded by `radius` reference px and no shadow of its own.
Image& AddFace(Transform& parent, const std::string& name, const Rect& at, float radius, Color color) {
  Image& face = AddShape(parent, name, at, ImageShape::Rounded, color);
  face.cornerRadius = radius;
  face.dropShadow = false;
  return face;
}

Text& AddLabel(Transform& parent, const std::string& name, const Rect& at, const std::string& words, float size,
               Color color, TextAlignment alignment, FontStyle style, bool shadow) {
  auto& text = AddPart(parent, name, at).gameObject().AddComponent<Text>();
  text.text = words;
  text.fontSize = std::max(1, static_cast<int>(std::lround(size)));
  text.color = color;
  text.alignment = alignment;
  text.fontStyle = style;
  text.shadow = shadow;
  text.raycastTarget = false;
  return text;
}

// A label over the whole of `parent`.
Text& AddCaption(RectTransform& parent, const std::string& words, float size, Color color, FontStyle style, bool shadow,
                 const std::string& name = "Label") {
  // The parent's size is copied at this moment and the label does not follow later changes, which
  // works because a new window shape rebuilds every part.
  const Rect own = parent.rect();
  return AddLabel(parent.transform(), name, {0.0f, 0.0f, own.width, own.height}, words, size, color,
                  TextAlignment::MiddleCenter, style, shadow);
}

// The yellow "Ad" badge that hangs from `topLeft`.
void AddBadge(Transform& parent, Vector2 topLeft, float height) {
  // y points up, so hanging from the top edge means subtracting the height: a badge of height 10
  // at y = 100 covers 90 to 100 and is 15 wide.
  const Rect at{topLeft.x, topLeft.y - height, height * 1.5f, height};
  Image& badge = AddFace(parent, "AdBadge", at, height * 0.25f, AdLook::kBadgeBack);
  AddCaption(*badge.rectTransform(), AdLook::kBadge, height * 0.7f, AdLook::kBadgeText, FontStyle::Bold, false);
}

// The square that encloses a circle, ready for ImageShape::Disc.
Rect Around(Vector2 centre, float radius) {
  return {centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f};
}

}  // namespace

// Meant to be called every frame. All building and destroying of the overlay's objects starts
// here.
void AdOverlay::Sync() {
  ads::LocalAdNetwork* network = ads::LocalAdNetwork::Find();
  // The listener is registered when a different network turns up, not on each call; seen_ still
  // holds the one from the last full pass.
  if (network && network != seen_.network) network->Listen(listener_);
  // Between the network's changes and the window's, only a full-screen ad's countdown moves:
  // a race under a banner costs a comparison a frame.
  const Seen seen{network, Screen::version()};
  // Reads and clears the flag in one step, so a change is handled once, and one that arrives later
  // raises it again for the next call.
  const bool networkChanged = std::exchange(listener_->changed, false);
  // A full-screen ad keeps this from returning early because its countdown moves each frame. The
  // last test catches a canvas that is gone while one is wanted, or present while none is.
  if (!networkChanged && seen == seen_ && !fullScreen_ && static_cast<bool>(canvas_) == wantsCanvas_) return;
  seen_ = seen;
  std::vector<ads::VisibleBanner> banners;
  std::optional<ads::ShowingAd> ad;
  if (network) {
    banners = network->visibleBanners();
    ad = network->showingAd();
  }
  wantsCanvas_ = !banners.empty() || ad;
  // Without banners or an ad the whole canvas goes, so an idle overlay leaves no objects behind.
  if (!wantsCanvas_) {
    TakeDown();
    return;
  }
  // PutUp must come first, since the frame is measured from the canvas.
  const Frame frame = CurrentFrame(PutUp());
  if (frame != frame_) {
    // A new window shape: everything is laid out again.
    frame_ = frame;
    // Showing nothing clears the old objects and the remembered state. Without this the calls
    // below would find the same banners and the same ad id and keep the old layout.
    ShowBanners({});
    ShowFullScreen(std::nullopt);
  }
  ShowBanners(banners);
  ShowFullScreen(ad);
}

Canvas& AdOverlay::PutUp() {
  // A canvas that is still alive is reused with its layers and contents.
  if (GameObject* root = canvas_.get()) return *root->GetComponent<Canvas>();
  GameObject& root = OverlayScene().CreateGameObject(kCanvasName);
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortOrder = Canvas::kOverlaySortOrder;
  canvas.setMatchWidthOrHeight(0.0f);  // the creatives measure a phone by its width, as its banner does
  // The order matters: the lookups by child index below expect the banners first and the
  // full-screen layer second.
  for (const char* name : {"AdBanners", "AdFullScreens"}) {
    GameObject& layer = OverlayScene().CreateGameObject(name, &root.transform());
    layer.AddComponent<RectTransform>().Stretch();
  }
  canvas_ = root;
  bannerLayer_ = root.transform().GetChild(0).gameObject();
  fullScreenLayer_ = root.transform().GetChild(1).gameObject();
  // Whatever was remembered belonged to a canvas that no longer exists. If banners_ kept its old
  // value, ShowBanners would see no difference and leave the new canvas empty.
  fullScreen_ = nullptr;
  bannerObjects_.clear();
  banners_.clear();
  shownAd_ = 0;
  // Stored at once, so that Sync finds no change of shape and does not clear a canvas it has just
  // put up.
  frame_ = CurrentFrame(canvas);
  return canvas;
}

void AdOverlay::TakeDown() {
  // The canvas may already be gone, so the reference is resolved first; destroying the root takes
  // its layers and parts along.
  if (GameObject* root = canvas_.get()) Object::Destroy(*root);
  canvas_ = bannerLayer_ = fullScreenLayer_ = fullScreen_ = nullptr;
  bannerObjects_.clear();
  banners_.clear();
  shownAd_ = 0;
}

// Converts window measures to the canvas's reference px, with the origin at the play area's
// lower-left corner. With a scale of 2 and a play area starting 300 px in, one pixel is 0.5 units
// and the window's corner lies at x = -150.
AdOverlay::Frame AdOverlay::CurrentFrame(const Canvas& canvas) const {
  const Rect area = canvas.screenArea();
  const float pixel = 1.0f / canvas.scaleFactor();
  const Vector2 window{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return {canvas.size(), -area.min() * pixel, window * pixel, pixel};
}

// Any difference in the list replaces all banners; an equal list costs one comparison.
void AdOverlay::ShowBanners(const std::vector<ads::VisibleBanner>& banners) {
  if (banners == banners_) return;
  for (const Ref<GameObject>& object : bannerObjects_) {
    if (GameObject* shown = object.get()) Object::Destroy(*shown);
  }
  bannerObjects_.clear();
  banners_ = banners;
  for (const ads::VisibleBanner& banner : banners_) BuildBanner(banner, bannerLayer_->transform());
}

// The ad's id decides: the same id with its creative still alive just updates the countdown, while
// a new id, a lost creative or no ad at all removes what is there first.
void AdOverlay::ShowFullScreen(const std::optional<ads::ShowingAd>& ad) {
  if (ad && fullScreen_ && ad->id == shownAd_) {
    ShowCountdown(*ad);
    return;
  }
  if (GameObject* shown = fullScreen_.get()) Object::Destroy(*shown);
  fullScreen_ = nullptr;
  shownAd_ = 0;
  if (!ad) return;
  BuildFullScreen(*ad, fullScreenLayer_->transform());
  // Set after building, so shownAd_ stays 0 while nothing is shown.
  shownAd_ = ad->id;
  // A new creative starts with empty texts and needs its first values in the same call, or it
  // would appear blank.
  ShowCountdown(*ad);
}

// Uses the button and label pointers set by BuildFullScreen, so it may run only while that
// creative exists; ShowFullScreen sees to it. With 4.2 seconds left the corner shows "5" and the
// pill "Reward in 5 s".
void AdOverlay::ShowCountdown(const ads::ShowingAd& ad) {
  closeButton_->interactable = ad.canClose;
  countdown_->text = adlayout::CountdownLabel(ad.remainingSeconds, ad.canClose);
  if (Text* reward = reward_.get()) {
    const std::string promise = adlayout::RewardLabel(ad.remainingSeconds, ad.canClose);
    reward->text = promise;
    // The label's parent is the pill, so the dark face disappears together with its words once the
    // reward is earned.
    reward->transform().parent()->gameObject().SetActive(!promise.empty());
  }
}

// The creative covers the whole window, as an ad SDK's own screen would; what it shows is laid
// out in the play area, a phone's screen.
void AdOverlay::BuildFullScreen(const ads::ShowingAd& ad, Transform& parent) {
  // Positions are shares of w and h, while type, bubbles and margins follow the shorter side, so
  // they keep their proportions on a wide or a tall screen.
  const float w = frame_.area.x, h = frame_.area.y;
  const float unit = std::min(w, h);
  RectTransform& root = AddPart(parent, kFullScreenName, {0.0f, 0.0f, w, h});
  fullScreen_ = root.gameObject();
  Transform& at = root.transform();
  const Rect window{frame_.windowCorner.x, frame_.windowCorner.y, frame_.windowSize.x, frame_.windowSize.y};
  AddShape(at, "AdBackdrop", window, ImageShape::Solid, AdLook::kBackdrop).raycastTarget = true;
  // Fills every second sixth of the height from the bottom: at h = 600 the bands cover 0 to 100,
  // 200 to 300 and 400 to 500.
  for (int band = 0; band < 6; band += 2) {
    AddShape(at, "AdBand", {window.x, h * static_cast<float>(band) / 6.0f, window.width, h / 6.0f}, ImageShape::Solid,
             AdLook::kBackdropBand);
  }
  // Loose bubbles floating over the backdrop.
  const Vector2 floating[] = {{0.12f, 0.9f}, {0.85f, 0.72f}, {0.08f, 0.35f}, {0.92f, 0.2f}, {0.5f, 0.06f}};
  for (std::size_t i = 0; i < std::size(floating); ++i) {
    Color colour = AdLook::kBubbles[i % 5];
    colour.a = AdLook::kFloatingBubbleAlpha;
    // Radii cycle through 0.06, 0.08 and 0.10 of the shorter side, so neighbours in the list
    // differ in size.
    const float radius = unit * (0.06f + 0.02f * static_cast<float>(i % 3));
    AddShape(at, "AdBubble", Around({floating[i].x * w, floating[i].y * h}, radius), ImageShape::Disc, colour);
  }
  AddLabel(at, "AdHeadline", {w * 0.06f, h * 0.74f, w * 0.88f, h * 0.14f}, AdLook::kHeadline, unit * 0.085f,
           AdLook::kWhite, TextAlignment::MiddleCenter, FontStyle::Bold, true);
  AddLabel(at, "AdTagline", {w * 0.08f, h * 0.68f, w * 0.84f, h * 0.06f}, AdLook::kTagline, unit * 0.045f,
           AdLook::kTaglineText, TextAlignment::MiddleCenter, FontStyle::Normal, true);
  // The height limit keeps the board's top at or below 0.64 of h, clear of the tagline that starts
  // at 0.68. On a 400 by 800 area the width decides: 312 against 336.
  const float boardSide = std::min(w * 0.78f, h * 0.42f);
  AddShape(at, "AdBoard", {(w - boardSide) * 0.5f, h * 0.22f, boardSide, boardSide}, ImageShape::Icon, AdLook::kWhite)
      .icon = Icon::AdGameBoard;
  const Rect action{w * 0.2f, h * 0.08f, w * 0.6f, unit * 0.16f};
  Image& actionFace = AddFace(at, "AdAction", action, action.height * 0.5f, AdLook::kAccept);
  // AddFace turns the shadow off, so the one face here that wants it turns it back on.
  actionFace.dropShadow = true;
  AddCaption(*actionFace.rectTransform(), AdLook::kAction, action.height * 0.45f, AdLook::kWhite, FontStyle::Bold,
             true);
  // The same share that CloseButtonRect uses, so the badge on the left and the close button on the
  // right sit equally far from their edges.
  const float margin = unit * AdLook::kCloseMarginShare;
  AddBadge(at, {margin, h - margin}, unit * 0.06f);
  // Cleared before the format is known; otherwise an ad without a reward would still hold the
  // previous ad's label, and ShowCountdown tests this pointer.
  reward_ = nullptr;
  if (ad.format == ads::AdFormat::Rewarded) {
    const Rect pill{w * 0.28f, h - margin - unit * 0.1f, w * 0.44f, unit * 0.09f};
    Image& face = AddFace(at, "AdRewardPill", pill, pill.height * 0.5f, AdLook::kDim);
    reward_ =
        &AddCaption(*face.rectTransform(), "", pill.height * 0.5f, AdLook::kWhite, FontStyle::Bold, false, kRewardName);
  }
  BuildCloseButton(at);
}

// A dark disc with a ring, counting down until it turns into the "X" that closes the ad.
void AdOverlay::BuildCloseButton(Transform& parent) {
  const Rect at = adlayout::CloseButtonRect(frame_.area.x, frame_.area.y);
  Image& face = AddShape(parent, kCloseButtonName, at, ImageShape::Disc, AdLook::kDim);
  face.raycastTarget = true;
  Button& button = face.gameObject().AddComponent<Button>();
  // Looks the network up at the time of the click instead of capturing a pointer that could have
  // gone stale. The click tells the network alone; the creative is removed when Sync no longer
  // finds the ad.
  button.onClick().AddListener([] {
    if (ads::LocalAdNetwork* network = ads::LocalAdNetwork::Find()) network->CloseShowingAd();
  });
  closeButton_ = button;
  const float radius = at.width * 0.5f;
  Image& ring = AddShape(face.transform(), "AdCountdownRing", {0.0f, 0.0f, at.width, at.height}, ImageShape::Ring,
                         AdLook::kCountdownRing);
  ring.ringWidth = radius * 0.1f;
  // Empty until ShowCountdown fills it, with type as large as the disc's radius.
  countdown_ = &AddLabel(face.transform(), kCountdownName, {0.0f, 0.0f, at.width, at.height}, "", radius,
                         AdLook::kWhite, TextAlignment::MiddleCenter, FontStyle::Bold, false);
}

// Everything inside is measured from the strip's height. For a strip of 320 by 50 the icon spans
// 22.5 to 60.5, the text starts at 73 and is 132 wide, and the button runs from 205 to 305.
void AdOverlay::BuildBanner(const ads::VisibleBanner& banner, Transform& parent) {
  const Rect strip = adlayout::BannerRect(banner.size, banner.position, frame_.area.x, frame_.area.y);
  RectTransform& root = AddPart(parent, kBannerName, strip);
  // A banner takes no pointers: a press on it reaches what lies beneath.
  root.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
  // Remembered so that ShowBanners can destroy this banner when the list changes.
  bannerObjects_.emplace_back(root.gameObject());
  Transform& at = root.transform();
  const float w = strip.width, h = strip.height, pixel = frame_.pixel;
  AddShape(at, "AdBannerBack", {0.0f, 0.0f, w, h}, ImageShape::Solid, AdLook::kBannerBack);
  AddShape(at, "AdBannerStripe", {0.0f, h * 0.5f, w, h * 0.5f}, ImageShape::Solid, AdLook::kBannerStripe);
  // One screen pixel thick at any scale, because frame_.pixel is the size of a pixel in reference
  // px.
  AddShape(at, "AdBannerEdge", {0.0f, h - pixel, w, pixel}, ImageShape::Solid, AdLook::kBannerEdge);
  const Rect icon{h * 0.45f, h * 0.12f, h * 0.76f, h * 0.76f};
  AddShape(at, "AdBannerIcon", icon, ImageShape::Icon, AdLook::kWhite).icon = Icon::AdAppIcon;
  const float textLeft = icon.xMax() + h * 0.25f;
  // Placed from the right edge, so extra width goes to the two text lines, which end where the
  // button begins.
  const Rect action{w - h * 2.3f, h * 0.2f, h * 2.0f, h * 0.6f};
  AddLabel(at, "AdBannerTitle", {textLeft, h * 0.5f, action.x - textLeft, h * 0.42f}, AdLook::kBannerTitle, h * 0.25f,
           AdLook::kWhite, TextAlignment::LowerLeft, FontStyle::Bold, true);
  AddLabel(at, "AdBannerLine", {textLeft, h * 0.1f, action.x - textLeft, h * 0.36f}, AdLook::kBannerLine, h * 0.17f,
           AdLook::kBannerLineText, TextAlignment::UpperLeft, FontStyle::Normal, false);
  Image& face = AddFace(at, "AdBannerAction", action, action.height * 0.5f, AdLook::kAccept);
  AddCaption(*face.rectTransform(), AdLook::kBannerAction, h * 0.24f, AdLook::kWhite, FontStyle::Bold, true);
  AddBadge(at, {2.0f * pixel, h - 2.0f * pixel}, h * 0.26f);
}

}  // namespace ll
