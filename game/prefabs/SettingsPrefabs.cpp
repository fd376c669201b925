#include "game/prefabs/SettingsPrefabs.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/InterfaceKit.h"
#include "game/settings/SettingsApplier.h"
#include "game/settings/SettingsWindow.h"

namespace ll::game {
namespace {

// The settings window's and the gear's look, in reference px of the 1080×1920 portrait canvas.
struct SettingsStyle : InterfacePalette {
  static constexpr Vector2 kWindowSize{860.0f, 1000.0f};
  static constexpr float kTitleDrop = -130.0f;  // px below the panel's top edge
  static constexpr int kTitleFont = 80;
  static constexpr float kFirstRow = 220.0f;  // px above the panel's middle
  static constexpr float kRowPitch = 180.0f;  // px between rows
  static constexpr Vector2 kLabelSize{420.0f, 120.0f};
  static constexpr float kLabelX = -150.0f;  // px from the panel's middle to the label's
  static constexpr int kLabelFont = 64;
  static constexpr Vector2 kTrackSize{240.0f, 110.0f};
  static constexpr float kTrackX = 230.0f;  // px from the panel's middle to the toggle's
  static constexpr float kKnobSize = 88.0f;
  static constexpr int kStateFont = 40;
  static constexpr Color kKnob{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kOff{0.45f, 0.48f, 0.55f, 1.0f};
  static constexpr Vector2 kCloseSize{340.0f, 140.0f};
  static constexpr float kCloseRaise = 120.0f;  // px above the panel's bottom edge
  static constexpr int kCloseFont = 60;

  // The gear: an opaque round face, so the hole in the gear can be drawn in the face's colour.
  static constexpr float kGearButton = 120.0f;
  static constexpr Color kGearFace{0.22f, 0.25f, 0.33f, 1.0f};
  static constexpr Color kGear{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr int kTeeth = 8;
  static constexpr float kToothSize = 0.2f;     // of the button, each tooth a square
  static constexpr float kToothRadius = 0.32f;  // of the button, from the middle to a tooth's
  static constexpr float kWheel = 0.58f;        // of the button
  static constexpr float kHole = 0.24f;         // of the button
};

using S = SettingsStyle;

Image& AddRound(RectTransform& rect, Color color) {
  Image& image = AddImage(rect, ImageShape::Rounded, color);
  image.cornerRadius = rect.sizeDelta().y * 0.5f;
  image.raycastTarget = false;
  return image;
}

// A gear from plain shapes (interface images do not turn): a wheel, square teeth around it and
// a hole in its middle.
void AddGear(Transform& face) {
  const float d = S::kGearButton;
  AddRound(AddElement(face, "Wheel", {0.5f, 0.5f}, {0.0f, 0.0f}, Vector2(d * S::kWheel)), S::kGear);
  for (int i = 0; i < S::kTeeth; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / S::kTeeth;
    const Vector2 at = Vector2{std::cos(angle), std::sin(angle)} * (d * S::kToothRadius);
    RectTransform& tooth = AddElement(face, "Tooth", {0.5f, 0.5f}, at, Vector2(d * S::kToothSize));
    AddImage(tooth, ImageShape::Solid, S::kGear).raycastTarget = false;
  }
  AddRound(AddElement(face, "Hole", {0.5f, 0.5f}, {0.0f, 0.0f}, Vector2(d * S::kHole)), S::kGearFace);
}

SettingsWindow::Toggle AddToggle(Transform& panel, const SettingInfo& info, float rowY, SettingsWindow& settings) {
  AddText(AddElement(panel, std::string(info.label) + "Label", {0.5f, 0.5f}, {S::kLabelX, rowY}, S::kLabelSize),
          info.label, S::kLabelFont, {}, TextAlignment::MiddleLeft);
  Button& button =
      AddPillButton(panel, info.toggleName, {0.5f, 0.5f}, {S::kTrackX, rowY}, S::kTrackSize, S::kGreen, "", 0);
  Transform& track = button.transform();
  SettingsWindow::Toggle toggle;
  toggle.setting = info.setting;
  toggle.track = button.gameObject().GetComponent<Image>();
  RectTransform& knob = AddElement(track, "Knob", {0.5f, 0.5f}, {0.0f, 0.0f}, Vector2(S::kKnobSize));
  AddRound(knob, S::kKnob);
  toggle.knob = knob;
  const Vector2 stateSize{S::kTrackSize.x * 0.5f, S::kTrackSize.y};  // the half the knob is not in
  RectTransform& state = AddElement(track, "State", {0.5f, 0.5f}, {0.0f, 0.0f}, stateSize);
  toggle.state = AddText(state, "", S::kStateFont);
  const Ref<SettingsWindow> handle(settings);
  const Setting setting = info.setting;
  button.onClick().AddListener([handle, setting] {
    if (handle) handle->Flip(setting);
  });
  return toggle;
}

}  // namespace

SettingsWindow& AddSettingsWindow(Transform& canvas) {
  GameObject& holder = canvas.gameObject().scene().CreateGameObject("Settings", &canvas);
  auto& settings = holder.AddComponent<SettingsWindow>();
  holder.AddComponent<SettingsApplier>();  // every scene with the window starts with the switches applied
  settings.knobTravel = (S::kTrackSize.x - S::kTrackSize.y) * 0.5f;
  settings.onColor = S::kGreen;
  settings.offColor = S::kOff;

  RectTransform& panel = AddWindow(canvas, "SettingsWindow", S::kWindowSize);
  Transform& p = panel.transform();
  AddText(AddElement(p, "Title", {0.5f, 1.0f}, {0.0f, S::kTitleDrop}, {780.0f, 120.0f}), "SETTINGS", S::kTitleFont,
          S::kGold);
  float rowY = S::kFirstRow;
  for (const SettingInfo& info : Settings()) {
    // A switch for what the device cannot do would do nothing.
    if (info.setting == Setting::Vibration && !Haptics::backend().deviceCanPulse()) continue;
    settings.toggles.push_back(AddToggle(p, info, rowY, settings));
    rowY -= S::kRowPitch;
  }
  AddPillButton(p, "SettingsCloseButton", {0.5f, 0.0f}, {0.0f, S::kCloseRaise}, S::kCloseSize, S::kBlue, "Close",
                S::kCloseFont, settings, &SettingsWindow::Close);
  settings.window = WindowOf(panel);
  return settings;
}

Button& AddSettingsButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          SettingsWindow& settings) {
  Button& button = AddPillButton(parent, name, anchor, position, Vector2(S::kGearButton), S::kGearFace, "", 0, settings,
                                 &SettingsWindow::Open);
  AddGear(button.transform());
  return button;
}

}  // namespace ll::game
