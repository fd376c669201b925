#pragma once
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"

namespace ll {

class UiPass;

// The local ad network's creatives, drawn inside the game the way a phone's ad SDK lays its
// views over it: banners as strips at their edge of the screen (a made-up ad for a made-up
// game, with an "Ad" badge), and the showing full-screen ad over everything, with a headline, a
// countdown in the corner that turns into a close "X", and for rewarded ads "Reward in N s".
// The game goes on behind it; only its pointers are taken (see HandlePress).
class AdCreatives {
 public:
  // Adds what the network shows now to `pass`, over what is already in it.
  static void Add(UiPass& pass, int width, int height);

  // Screen px, origin bottom-left: where the player closes a full-screen ad.
  static Rect CloseButtonRect(int width, int height);
  // A press at `point` while a full-screen ad shows: on the close button once the countdown is
  // over it closes the ad. True when an ad took the press (it covers the whole screen), false
  // when none shows and the press belongs to the game.
  static bool HandlePress(Vector2 point, int width, int height);
};

}  // namespace ll
