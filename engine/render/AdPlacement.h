#pragma once
// Where the ad creatives go in a window of any shape. A phone's ad SDK lays its views over the
// phone's screen; here the phone's screen is the play area (see PlayArea), so a banner in a
// landscape window is a phone's banner at the foot of the portrait middle, not a strip stretched
// across the whole width. Pure arithmetic with no GL, so the renderer and the tests share it.
#include <cmath>

#include "engine/platform/AdTypes.h"
#include "engine/render/UiLayout.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/RectTransform.h"

namespace ll::adplacement {

// The whole pixels of `area` that the phone-sized layouts measure, centred in it, so what is
// laid out there never reaches past the area's edges.
inline Rect WholePixelsOf(const Rect& area) {
  const float width = std::floor(area.width), height = std::floor(area.height);
  return {area.x + (area.width - width) * 0.5f, area.y + (area.height - height) * 0.5f, width, height};
}

// Where the creatives of a `windowWidth` × `windowHeight` px window are laid out, window px.
inline Rect AdArea(int windowWidth, int windowHeight) {
  return WholePixelsOf(PlayArea::ForWindow(windowWidth, windowHeight).rect);
}

inline Rect Shifted(Rect rect, Vector2 by) {
  rect.x += by.x;
  rect.y += by.y;
  return rect;
}

// A banner's strip in the play area of a `windowWidth` × `windowHeight` px window, window px.
inline Rect BannerRect(ads::AdSize size, ads::AdPosition position, int windowWidth, int windowHeight) {
  const Rect area = AdArea(windowWidth, windowHeight);
  const Rect inArea = uilayout::BannerRect(size, position, static_cast<int>(area.width), static_cast<int>(area.height));
  return Shifted(inArea, area.min());
}

// The full-screen ad's close button, window px: in the play area's top-right corner.
inline Rect CloseButtonRect(int windowWidth, int windowHeight) {
  const Rect area = AdArea(windowWidth, windowHeight);
  const Rect inArea = uilayout::CloseButtonRect(static_cast<int>(area.width), static_cast<int>(area.height));
  return Shifted(inArea, area.min());
}

}  // namespace ll::adplacement
