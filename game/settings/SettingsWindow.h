#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/settings/GameSettings.h"

namespace ll {
class Image;
class RectTransform;
class Text;
}  // namespace ll

namespace ll::game {

// The settings window: one on/off toggle per switch, each showing what the settings hold, flipped
// by a press and applied at once. Lives on an object of its own that stays on while the window
// (which grows in on "In" and shrinks out on "Out") is switched off.
class SettingsWindow : public Behaviour {
 public:
  static constexpr float kCloseDelay = 0.2f;  // s between the window's "Out" and switching it off

  // One toggle's moving parts, set by the prefab.
  struct Toggle {
    Setting setting = Setting::Music;
    Ref<Image> track;         // coloured by the switch
    Ref<RectTransform> knob;  // sits at the track's right end when on, its left end when off
    Ref<Text> state;          // "ON" or "OFF"
  };

  Ref<GameObject> window;       // the window object made by AddWindow
  std::vector<Toggle> toggles;  // in the order the window lists them
  float knobTravel = 0.0f;      // reference px from the track's middle to either knob stop
  Color onColor{};
  Color offColor{};

  void Open();
  void Close();
  bool isOpen() const;
  // Flips one switch, keeps it in the settings and shows it.
  void Flip(Setting setting);

 private:
  void ShowKept();
  void Show(const Toggle& toggle, bool on);
  void PlayClick();
  Routine SwitchOffLater();
};

}  // namespace ll::game
