/*
 * Builds a race interface with fixed sample values under one canvas; nothing here reads the state
 * of a race. BuildDemoHud makes the canvas root and calls one function per group of elements, each
 * of which places rectangles with AddElement and gives them a look with AddImage or AddText. The
 * order of those calls is the drawing order. Two behaviours act once the scene runs: one drives
 * the joystick until the first real press, the other requests ads and shows the interstitial when
 * it has both arrived and come due.
 */
#include "app/desktop/DemoHud.h"

#include <cmath>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/MobileAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace ll {

namespace {

// The demo HUD's look, in reference px of the 1080×1920 canvas.
constexpr Color kPanel{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kGold{1.0f, 0.86f, 0.3f, 1.0f};
constexpr Color kOrange{1.0f, 0.55f, 0.15f, 1.0f};
constexpr Color kGreen{0.25f, 0.8f, 0.35f, 1.0f};
constexpr Color kProgress{1.0f, 0.8f, 0.2f, 1.0f};
constexpr float kTopRow = -110.0f;            // px below the top edge
constexpr float kStartButtonHeight = 460.0f;  // px above the bottom edge, clear of the banner
constexpr float kDemoAdLatency = 0.2f;        // s, quicker than the network's default so screenshots show ads
constexpr float kSwayRadius = 0.7f;           // share of the stick's travel
constexpr float kSwaySpeed = 1.8f;            // rad/s

// The anchor is a share of the parent, with {0, 0} at the bottom left and {1, 1} at the top right,
// and the position is an offset from it in reference px. That is why elements hung from the top
// edge have a negative y.
RectTransform& AddElement(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& object = parent.gameObject().scene().CreateGameObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.Place(anchor, position, size);
  return rect;
}

// The image is returned so callers can set what few of them need, such as the corner radius or
// raycastTarget. Icons pass {} and so keep the default Color.
Image& AddImage(RectTransform& rect, ImageShape shape, Color color, Icon icon = Icon::None) {
  auto& image = rect.gameObject().AddComponent<Image>();
  image.shape = shape;
  image.color = color;
  image.icon = icon;
  return image;
}

Text& AddText(RectTransform& rect, const std::string& text, int fontSize, TextAlignment alignment, Color color = {}) {
  auto& label = rect.gameObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = color;
  // A label usually lies over something else, such as a button's face; as a raycast target it
  // would take the press meant for what is below.
  label.raycastTarget = false;
  return label;
}

// Holds the stick and circles its knob so a still screenshot shows it in use; the first real
// press hands the stick to the player.
class SwayingJoystick final : public Behaviour {
 public:
  void Start() override {
    // Both components must sit on this same object: AddElement supplies the RectTransform, and
    // AddJoystick adds the stick before this behaviour.
    if (auto* stick = GetComponent<FloatingJoystick>()) {
      const Rect zone = GetComponent<RectTransform>()->screenRect();
      // Halfway across the zone and 35% of the way up, in screen coordinates. Update circles the
      // knob around this point.
      origin_ = {zone.center().x, zone.yMin() + zone.height * 0.35f};
      stick->BeginDrag(origin_);
    }
  }
  void Update() override {
    auto* stick = GetComponent<FloatingJoystick>();
    if (!stick || done_) return;
    // done_ latches on the first press, so the sway never resumes. Returning at once matters: a
    // Drag after the Release would pull the stick back from the player.
    if (Input::GetMouseButtonDown(0) || Input::touchCount() > 0) {
      stick->Release();
      done_ = true;
      return;
    }
    // Unscaled time keeps the knob circling even when the game's time is stopped. One turn takes
    // 2π / 1.8, about 3.5 s.
    angle_ += kSwaySpeed * Time::unscaledDeltaTime();
    const float reach = stick->screenRadius() * kSwayRadius;
    // The path is a flattened circle: the knob reaches 0.7 of the radius sideways but only 0.35 up
    // and down. The radius is read anew each frame, so the reach follows a change of its size on
    // screen.
    stick->Drag(origin_ + Vector2{std::cos(angle_), std::sin(angle_) * 0.5f} * reach);
  }

 private:
  Vector2 origin_{};
  float angle_ = 0.3f;
  bool done_ = false;
};

// Asks the local ad network for a banner at once and an interstitial, shown after a while.
class DemoAds final : public Behaviour {
 public:
  float interstitialAfterSeconds = 0.0f;  // s of real time

  void Start() override {
    ads::LocalAdNetwork& network = ads::LocalAdNetwork::Current();
    // Starting from the current settings changes the latency alone. It is configured before
    // Initialize, so the requests made below already run with it.
    ads::LocalAdNetworkSettings settings = network.settings();
    settings.latencySeconds = kDemoAdLatency;
    network.Configure(settings);
    // The callback may come after this object is destroyed. The Ref then tests false, and it has
    // to be tested before banner_ is touched, since that goes through the raw this pointer.
    ads::MobileAds::Initialize([this, alive = Ref<DemoAds>(*this)](const ads::InitializationStatus&) {
      if (!alive) return;
      banner_ = std::make_unique<ads::BannerView>(build_settings::kBannerAdUnitId, ads::AdSize::Banner, ads::AdPosition::Bottom);
      banner_->LoadAd({});
      ads::InterstitialAd::Load(build_settings::kInterstitialAdUnitId, {},
                                [alive](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::LoadAdError> error) {
                                  if (!alive) return;
                                  if (error) Log::Error("Demo interstitial failed to load: " + error->GetMessage());
                                  // Stored even after an error; while the pointer is null, Update
                                  // simply shows nothing.
                                  alive->interstitial_ = std::move(ad);
                                });
    });
  }
  void Update() override {
    elapsed_ += Time::unscaledDeltaTime();
    // The clock starts with the first Update, not with the ad's arrival: with a delay of 2.5 s, an
    // ad that loads after 4 s is shown on the next Update. shown_ limits it to one showing.
    if (interstitial_ && !shown_ && elapsed_ >= interstitialAfterSeconds) {
      interstitial_->Show();
      shown_ = true;
    }
  }
  void OnDestroy() override {
    // Null when the scene ends before initialization has called back.
    if (banner_) banner_->Destroy();
  }

 private:
  std::unique_ptr<ads::BannerView> banner_;
  std::shared_ptr<ads::InterstitialAd> interstitial_;
  float elapsed_ = 0.0f;
  bool shown_ = false;
};

void AddCoinCounter(Transform& canvas) {
  RectTransform& pill = AddElement(canvas, "Coin Counter", {0.0f, 1.0f}, {200.0f, kTopRow}, {320.0f, 110.0f});
  // Half the height of 110, which turns the ends into half circles.
  AddImage(pill, ImageShape::Rounded, kPanel).cornerRadius = 55.0f;
  AddImage(AddElement(pill.transform(), "Coin Icon", {0.0f, 0.5f}, {55.0f, 0.0f}, {90.0f, 90.0f}), ImageShape::Icon, {},
           Icon::Coin);
  AddText(AddElement(pill.transform(), "Gold", {0.0f, 0.5f}, {190.0f, 0.0f}, {170.0f, 100.0f}), "1250", 56,
          TextAlignment::MiddleLeft);
}

void AddPauseButton(Transform& canvas) {
  RectTransform& face = AddElement(canvas, "Pause Button", {1.0f, 1.0f}, {-110.0f, kTopRow}, {120.0f, 120.0f});
  AddImage(face, ImageShape::Rounded, kOrange).cornerRadius = 30.0f;
  face.gameObject().AddComponent<Button>();
  AddImage(AddElement(face.transform(), "Pause Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}), ImageShape::Icon, {},
           Icon::Pause)
      .raycastTarget = false;
}

void AddRaceLabels(Transform& canvas) {
  AddText(AddElement(canvas, "Level", {0.5f, 1.0f}, {0.0f, kTopRow}, {400.0f, 100.0f}), "Level 3", 60,
          TextAlignment::MiddleCenter);
  RectTransform& bar = AddElement(canvas, "Progress", {0.5f, 1.0f}, {0.0f, kTopRow - 105.0f}, {620.0f, 40.0f});
  AddImage(bar, ImageShape::Rounded, kProgress).raycastTarget = false;
  // The slider shares the bar's object and image. Its value is set once here and nothing moves it
  // afterwards.
  auto& slider = bar.gameObject().AddComponent<Slider>();
  slider.setValue(0.62f);
  AddText(AddElement(canvas, "Position", {0.5f, 1.0f}, {0.0f, kTopRow - 260.0f}, {500.0f, 200.0f}), "1st", 150,
          TextAlignment::MiddleCenter, kGold);
}

void AddStartButton(Transform& canvas) {
  RectTransform& face = AddElement(canvas, "Start Button", {0.5f, 0.0f}, {0.0f, kStartButtonHeight}, {660.0f, 160.0f});
  AddImage(face, ImageShape::Rounded, kGreen).cornerRadius = 80.0f;
  face.gameObject().AddComponent<Button>();
  AddText(AddElement(face.transform(), "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 150.0f}), "TAP TO START", 64,
          TextAlignment::MiddleCenter);
  // Anchored to the button's bottom edge and shifted right and down, so the hand hangs over the
  // rim and moves with the button. Not being a raycast target, it leaves presses there to whatever
  // lies below.
  AddImage(AddElement(face.transform(), "Hand", {0.5f, 0.0f}, {170.0f, -90.0f}, {190.0f, 190.0f}), ImageShape::Icon, {},
           Icon::Hand)
      .raycastTarget = false;
}

void AddJoystick(Transform& canvas, bool sway) {
  // As wide as the 1080 px reference canvas, so a drag may begin at either side.
  RectTransform& zone = AddElement(canvas, "Joystick", {0.5f, 0.0f}, {0.0f, 760.0f}, {1080.0f, 900.0f});
  zone.gameObject().AddComponent<FloatingJoystick>().radius = 130.0f;
  if (sway) zone.gameObject().AddComponent<SwayingJoystick>();
}

}  // namespace

void BuildDemoHud(Scene& scene, const DemoHudSettings& settings) {
  GameObject& root = scene.CreateGameObject("Demo HUD");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  Transform& canvas = root.transform();
  // The stick's zone first, so every button drawn later lies above it.
  AddJoystick(canvas, settings.swayJoystick);
  AddCoinCounter(canvas);
  AddPauseButton(canvas);
  AddRaceLabels(canvas);
  AddStartButton(canvas);
  // Only DemoAds::Update reads the delay, so setting it after AddComponent is early enough.
  if (settings.ads) root.AddComponent<DemoAds>().interstitialAfterSeconds = settings.interstitialAfterSeconds;
}

}  // namespace ll
