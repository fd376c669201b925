#pragma once
#include "engine/core/Scene.h"

namespace ll {

// What the demo interface shows besides its HUD.
struct DemoHudSettings {
  bool ads = true;                         // a banner at once, and an interstitial later
  float interstitialAfterSeconds = 2.5f;   // s of real time from the scene's start
  bool swayJoystick = true;                // the stick is shown held, its knob circling, until a real press
};

// A race HUD over the demo course, to look at how the interface draws: a coin counter, the race
// position, the level, a pause button, the start button with its pointing hand, the progress
// bar and the joystick, plus the local ad network's banner and an interstitial.
void BuildDemoHud(Scene& scene, const DemoHudSettings& settings = {});

}  // namespace ll
