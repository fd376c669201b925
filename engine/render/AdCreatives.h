#pragma once
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"

namespace ll {

class UiPass;

// The two pictures inside the local ad network's made-up creatives, which the interface draws
// for images showing Icon::AdGameBoard and Icon::AdAppIcon. The creatives themselves are
// interface elements on the ad overlay's canvas (see AdOverlay).
class AdCreatives {
 public:
  // A board of coloured bubbles, the "screenshot" of the advertised game, with its shadow.
  static void AddGameBoard(UiPass& pass, const Rect& board, float alpha);
  // The banner's app icon: a tomato on a green tile.
  static void AddAppIcon(UiPass& pass, const Rect& icon, float alpha);
};

}  // namespace ll
